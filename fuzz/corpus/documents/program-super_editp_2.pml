<?xml version="1.0" encoding="UTF-8" ?>
<VANTREL_PML>
	<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>
	<CompanyName />
	<Program_Info>
		<Program_Name>Super Edit+ 2</Program_Name>
		<Program_Version>2.0</Program_Version>
		<Program_Release_Month>03</Program_Release_Month>
		<Program_Release_Day>05</Program_Release_Day>
		<Program_Release_Year>2024</Program_Release_Year>
		<Program_Cost_Dollars />
		<Program_Cost_Other_Code />
		<Program_Cost_Other />
		<Program_Type>Freeware</Program_Type>
		<Program_Release_Status />
		<Program_Install_Support />
		<Program_OS_Support>Linux,WinXP</Program_OS_Support>
		<Program_Language>English,German</Program_Language>
		<Program_Change_Info />
		<Program_Specific_Category>Development Tools</Program_Specific_Category>
		<Program_Category_Class>Web Development::HTML Tools</Program_Category_Class>
		<Program_System_Requirements />
		<File_Info>
			<File_Size_Bytes>1,234,567</File_Size_Bytes>
			<File_Size_K>1205</File_Size_K>
			<File_Size_MB>1.18</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count />
			<Expire_Based_On>Uses</Expire_Based_On>
			<Expire_Other_Info />
			<Expire_Month />
			<Expire_Day />
			<Expire_Year />
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords />
			<Char_Desc_45>An editor</Char_Desc_45>
			<Char_Desc_80 />
			<Char_Desc_250>Line one
Line two</Char_Desc_250>
			<Char_Desc_450 />
			<Char_Desc_2000 />
		</English>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL />
			<Application_Order_URL />
			<Application_Screenshot_URL />
			<Application_Icon_URL />
			<Application_XML_File_URL />
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://acme.example/se2.zip</Primary_Download_URL>
			<Secondary_Download_URL />
			<Additional_Download_URL_1 />
			<Additional_Download_URL_2 />
		</Download_URLs>
	</Web_Info>
	<Permissions>
		<Distribution_Permissions />
		<EULA>Use it	freely.</EULA>
	</Permissions>
</VANTREL_PML>
