<?xml version="1.0" encoding="UTF-8" ?>
<VANTREL_PML>
	<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>
	<CompanyName />
	<Program_Info>
		<Program_Name>Orbit Notes</Program_Name>
		<Program_Version>1.2.0</Program_Version>
		<Program_Release_Month>05</Program_Release_Month>
		<Program_Release_Day>14</Program_Release_Day>
		<Program_Release_Year>2026</Program_Release_Year>
		<Program_Cost_Dollars>24.95</Program_Cost_Dollars>
		<Program_Cost_Other_Code>EUR</Program_Cost_Other_Code>
		<Program_Cost_Other>22.95</Program_Cost_Other>
		<Program_Type>Shareware</Program_Type>
		<Program_Release_Status>Minor Update</Program_Release_Status>
		<Program_Install_Support>Install and Uninstall</Program_Install_Support>
		<Program_OS_Support>Linux,Mac OS X,Win7 x64,WinXP</Program_OS_Support>
		<Program_Language>English,German</Program_Language>
		<Program_Change_Info>Notes can now be pinned to a date; faster search in large notebooks.</Program_Change_Info>
		<Program_Specific_Category>Business</Program_Specific_Category>
		<Program_Category_Class>Business::PIMS &amp; Calendars</Program_Category_Class>
		<Program_System_Requirements>256 MB RAM, 20 MB disk space</Program_System_Requirements>
		<File_Info>
			<File_Size_Bytes>4718592</File_Size_Bytes>
			<File_Size_K>4608</File_Size_K>
			<File_Size_MB>4.50</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count>30</Expire_Count>
			<Expire_Based_On>Days</Expire_Based_On>
			<Expire_Other_Info>All features stay available during the trial.</Expire_Other_Info>
			<Expire_Month />
			<Expire_Day />
			<Expire_Year />
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords>notes,notebook,organizer,calendar,outliner</Keywords>
			<Char_Desc_45>Notebooks that keep your ideas in orbit.</Char_Desc_45>
			<Char_Desc_80>Quick notes, nested notebooks and date pins in one small, fast organizer.</Char_Desc_80>
			<Char_Desc_250>Orbit Notes keeps quick notes, nested notebooks and reminders together. Pin a note to a date, find it again with instant search and take everything along on a USB stick.</Char_Desc_250>
			<Char_Desc_450>Orbit Notes is a small, fast organizer for everything you want to keep: quick notes, long texts, lists and reminders.
Notebooks nest as deep as you like, every note can be pinned to a date, and instant search finds any word in thousands of notes. All data stays in one portable file.</Char_Desc_450>
			<Char_Desc_2000>Orbit Notes is a small, fast organizer for everything you want to keep.

Features:
- quick notes from anywhere with one key
- notebooks nested as deep as you like
- notes pinned to a date show up in the calendar view
- instant search across thousands of notes
- one portable data file, ready for a USB stick

Try it free for 30 days.</Char_Desc_2000>
		</English>
		<German>
			<Keywords>Notizen,Notizbuch,Organizer,Kalender</Keywords>
			<Char_Desc_45>Notizbücher, die Ihre Ideen festhalten.</Char_Desc_45>
			<Char_Desc_80>Schnelle Notizen, verschachtelte Notizbücher und Termine in einem Programm.</Char_Desc_80>
			<Char_Desc_250>Orbit Notes hält schnelle Notizen, verschachtelte Notizbücher und Erinnerungen zusammen.</Char_Desc_250>
			<Char_Desc_450 />
			<Char_Desc_2000 />
		</German>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL>https://larkspur-labs.example.com/orbit-notes/</Application_Info_URL>
			<Application_Order_URL>https://larkspur-labs.example.com/orbit-notes/buy</Application_Order_URL>
			<Application_Screenshot_URL>https://larkspur-labs.example.com/orbit-notes/screenshot.png</Application_Screenshot_URL>
			<Application_Icon_URL>https://larkspur-labs.example.com/orbit-notes/icon.png</Application_Icon_URL>
			<Application_XML_File_URL>https://larkspur-labs.example.com/orbit-notes/kep.xml</Application_XML_File_URL>
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://larkspur-labs.example.com/download/orbit-notes-1.2.0.zip</Primary_Download_URL>
			<Secondary_Download_URL>https://mirror.larkspur-labs.example.com/orbit-notes-1.2.0.zip</Secondary_Download_URL>
			<Additional_Download_URL_1 />
			<Additional_Download_URL_2 />
		</Download_URLs>
	</Web_Info>
	<Permissions>
		<Distribution_Permissions>You may distribute the unchanged installation archive on web sites, CDs and DVDs free of charge.
Please tell us at sales@larkspur-labs.example.com.</Distribution_Permissions>
		<EULA>Orbit Notes is shareware. You may try it for 30 days.
After that please buy a licence or remove it.

The program is provided as is, without warranty of any kind.</EULA>
	</Permissions>
</VANTREL_PML>
