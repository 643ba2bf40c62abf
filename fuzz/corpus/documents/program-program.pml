<?xml version="1.0" encoding="UTF-8" ?>
<VANTREL_PML>
	<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>
	<CompanyName />
	<Program_Info>
		<Program_Name>Tide Clock &lt;Pro></Program_Name>
		<Program_Version>2.4.1</Program_Version>
		<Program_Release_Month>03</Program_Release_Month>
		<Program_Release_Day>09</Program_Release_Day>
		<Program_Release_Year>2026</Program_Release_Year>
		<Program_Cost_Dollars>19.95</Program_Cost_Dollars>
		<Program_Cost_Other_Code>GBP</Program_Cost_Other_Code>
		<Program_Cost_Other>15.00</Program_Cost_Other>
		<Program_Type>Shareware</Program_Type>
		<Program_Release_Status>Minor Update</Program_Release_Status>
		<Program_Install_Support>Install and Uninstall</Program_Install_Support>
		<Program_OS_Support>Linux,Win7 x64,WinXP</Program_OS_Support>
		<Program_Language>English,German</Program_Language>
		<Program_Change_Info>Faster start, new moon phases.</Program_Change_Info>
		<Program_Specific_Category>Home/Hobby</Program_Specific_Category>
		<Program_Category_Class>Home &amp; Hobby::Astronomy</Program_Category_Class>
		<Program_System_Requirements>64 MB RAM</Program_System_Requirements>
		<File_Info>
			<File_Size_Bytes>3,000,000,000</File_Size_Bytes>
			<File_Size_K>2929687</File_Size_K>
			<File_Size_MB>2861.02</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count>30</Expire_Count>
			<Expire_Based_On>Days</Expire_Based_On>
			<Expire_Other_Info />
			<Expire_Month />
			<Expire_Day />
			<Expire_Year />
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords>tide,clock,moon</Keywords>
			<Char_Desc_45>Tide times for any harbour.</Char_Desc_45>
			<Char_Desc_80>Tide times and moon phases for any harbour in the world.</Char_Desc_80>
			<Char_Desc_250>Tide Clock shows tides.</Char_Desc_250>
			<Char_Desc_450 />
			<Char_Desc_2000>First line.
Second line with é &amp; more.</Char_Desc_2000>
		</English>
		<German>
			<Keywords>Gezeiten,Uhr</Keywords>
			<Char_Desc_45>Gezeiten für jeden Hafen.</Char_Desc_45>
			<Char_Desc_80 />
			<Char_Desc_250 />
			<Char_Desc_450 />
			<Char_Desc_2000 />
		</German>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL>https://quillfeather.example.com/tide/</Application_Info_URL>
			<Application_Order_URL>https://quillfeather.example.com/buy?p=tide&amp;q=1</Application_Order_URL>
			<Application_Screenshot_URL />
			<Application_Icon_URL />
			<Application_XML_File_URL>https://quillfeather.example.com/tide/kep.xml</Application_XML_File_URL>
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://quillfeather.example.com/tide/tide-2.4.1.zip</Primary_Download_URL>
			<Secondary_Download_URL />
			<Additional_Download_URL_1 />
			<Additional_Download_URL_2 />
		</Download_URLs>
	</Web_Info>
	<Permissions>
		<Distribution_Permissions>Free to share unchanged.</Distribution_Permissions>
		<EULA>You may use it.

No warranty.</EULA>
	</Permissions>
	<Tide_Extension>
		<Harbours>412</Harbours>
		<Offline>Y</Offline>
	</Tide_Extension>
</VANTREL_PML>
