<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Built with Qt, QScintilla, zstd, snappy and libzip. Thanks to everyone who makes them.</source>
        <translation>Byggt med Qt, QScintilla, zstd, snappy och libzip. Tack till alla som gör dem.</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Webbplats</translation>
    </message>
    <message>
        <source>Third party license</source>
        <translation>Tredjepartslicenser</translation>
    </message>
    <message>
        <source>Authors:
%1</source>
        <translation>Upphovsmän:
%1</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 %1.
All rights reserved.</source>
        <translation>Copyright (C) 2026 %1.
Med ensamrätt.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>SettingsNew</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Scanning</source>
        <translation>Skannar</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Vänta...</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Inställningarna kunde inte sparas.</translation>
    </message>
    <message>
        <source>Check that the folder %1 can be written.</source>
        <translation>Kontrollera att det går att skriva i mappen %1.</translation>
    </message>
</context>
<context>
    <name>WorkWindow</name>
    <message>
        <source>You haven&apos;t scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</source>
        <translation>Du har inte skannat innehållet i dina grupper på %1 dagar. 
 Vill du skanna nu?</translation>
    </message>
</context>
<context>
    <name>page_settings</name>
    <message>
        <source>Form</source>
        <translation>Formulär</translation>
    </message>
    <message>
        <source>UI</source>
        <translation>Gränssnitt</translation>
    </message>
    <message>
        <source>Group search results by file</source>
        <translation>Gruppera sökresultat per fil</translation>
    </message>
    <message>
        <source>Save tabs on close</source>
        <translation>Spara flikar vid stängning</translation>
    </message>
    <message>
        <source>Close tab on middle mouse button</source>
        <translation>Stäng flik med mittenknappen</translation>
    </message>
    <message>
        <source>All folder content added to the active group(s) will be monitored for changes</source>
        <translation>Allt mappinnehåll i de aktiva grupperna bevakas för ändringar</translation>
    </message>
    <message>
        <source>Monitor group folders</source>
        <translation>Bevaka gruppmappar</translation>
    </message>
    <message>
        <source>Notify when active file is modified</source>
        <translation>Meddela när den aktiva filen ändras</translation>
    </message>
    <message>
        <source>Source gets focus after file hit selection</source>
        <translation>Källvyn får fokus när en träff väljs</translation>
    </message>
    <message>
        <source>Show bookmarks</source>
        <translation>Visa bokmärken</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Utvecklare</translation>
    </message>
    <message>
        <source>Enable Developer Mode</source>
        <translation>Aktivera utvecklarläge</translation>
    </message>
    <message>
        <source>Rescan Interval</source>
        <translation>Omskanningsintervall</translation>
    </message>
    <message>
        <source>Cache State (experimental)</source>
        <translation>Cachat tillstånd (experimentellt)</translation>
    </message>
    <message>
        <source>Cache loaded state to disk, speeds up program start</source>
        <translation>Spara inläst tillstånd på disk, snabbar upp programstarten</translation>
    </message>
    <message>
        <source>Cache state to disk</source>
        <translation>Cacha tillstånd på disk</translation>
    </message>
    <message>
        <source>Folder to save state to</source>
        <translation>Mapp att spara tillståndet i</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Redigerare</translation>
    </message>
    <message>
        <source>Folding</source>
        <translation>Vikning</translation>
    </message>
    <message>
        <source>Autocomplete</source>
        <translation>Autokomplettering</translation>
    </message>
    <message>
        <source>Show indentation</source>
        <translation>Visa indrag</translation>
    </message>
    <message>
        <source>Show End of Line</source>
        <translation>Visa radslut</translation>
    </message>
    <message>
        <source>Path Separators</source>
        <translation>Sökvägsavgränsare</translation>
    </message>
    <message>
        <source>Unix style (path/to/file)</source>
        <translation>Unix-stil (sökväg/till/fil)</translation>
    </message>
    <message>
        <source>Windows style (path\to\file)</source>
        <translation>Windows-stil (sökväg\till\fil)</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Svenska</source>
        <translation>Svenska</translation>
    </message>
    <message>
        <source>Select cache folder</source>
        <translation>Välj cachemapp</translation>
    </message>
</context>
<context>
    <name>page_shortcuts</name>
    <message>
        <source>Form</source>
        <translation>Formulär</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Kommando</translation>
    </message>
    <message>
        <source>Binding</source>
        <translation>Tangenter</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allmänt</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Redigering</translation>
    </message>
    <message>
        <source>Next result</source>
        <translation>Nästa resultat</translation>
    </message>
    <message>
        <source>Prev result</source>
        <translation>Föregående resultat</translation>
    </message>
    <message>
        <source>Go to search</source>
        <translation>Gå till sökfältet</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>Ny flik</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Stäng flik</translation>
    </message>
    <message>
        <source>Close all tabs</source>
        <translation>Stäng alla flikar</translation>
    </message>
    <message>
        <source>Reopen last tab</source>
        <translation>Öppna senaste flik igen</translation>
    </message>
    <message>
        <source>Rescan all files</source>
        <translation>Skanna om alla filer</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Öppna inställningar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Search in current tab</source>
        <translation>Sök i aktuell flik</translation>
    </message>
    <message>
        <source>Search in new tab</source>
        <translation>Sök i ny flik</translation>
    </message>
    <message>
        <source>Open default</source>
        <translation>Öppna med standardprogram</translation>
    </message>
    <message>
        <source>Open file location</source>
        <translation>Öppna filens plats</translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation>Lägg till bokmärke</translation>
    </message>
    <message>
        <source>Start edit</source>
        <translation>Börja redigera</translation>
    </message>
    <message>
        <source>Reload single file</source>
        <translation>Läs om filen</translation>
    </message>
    <message>
        <source>Find next start</source>
        <translation>Sök nästa från början</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Sök nästa</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Sök föregående</translation>
    </message>
    <message>
        <source>Show find replace</source>
        <translation>Visa sök och ersätt</translation>
    </message>
    <message>
        <source>Show focused replace</source>
        <translation>Visa fokuserad ersättning</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Spara fil</translation>
    </message>
    <message>
        <source>Match brace</source>
        <translation>Matchande klammer</translation>
    </message>
    <message>
        <source>Match brace and select</source>
        <translation>Matchande klammer och markera</translation>
    </message>
    <message>
        <source>Go to line</source>
        <translation>Gå till rad</translation>
    </message>
    <message>
        <source>Show help</source>
        <translation>Visa hjälp</translation>
    </message>
    <message>
        <source>Export filenames for current search</source>
        <translation>Exportera filnamn för aktuell sökning</translation>
    </message>
    <message>
        <source>Cut selection</source>
        <translation>Klipp ut markering</translation>
    </message>
    <message>
        <source>Copy selection</source>
        <translation>Kopiera markering</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Klistra in</translation>
    </message>
    <message>
        <source>Paste Alt</source>
        <translation>Klistra in (alternativ)</translation>
    </message>
    <message>
        <source>Undo last command</source>
        <translation>Ångra senaste kommando</translation>
    </message>
    <message>
        <source>Redo last command</source>
        <translation>Gör om senaste kommando</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Markera allt</translation>
    </message>
    <message>
        <source>Move down one line</source>
        <translation>Flytta ned en rad</translation>
    </message>
    <message>
        <source>Extend down one line</source>
        <translation>Utöka ned en rad</translation>
    </message>
    <message>
        <source>Extend rectangular selection down one line</source>
        <translation>Utöka rektangulär markering ned en rad</translation>
    </message>
    <message>
        <source>Scroll view down one line</source>
        <translation>Rulla vyn ned en rad</translation>
    </message>
    <message>
        <source>Move up one line</source>
        <translation>Flytta upp en rad</translation>
    </message>
    <message>
        <source>Extend view up one line</source>
        <translation>Utöka upp en rad</translation>
    </message>
    <message>
        <source>Extend rectangular selection up one line</source>
        <translation>Utöka rektangulär markering upp en rad</translation>
    </message>
    <message>
        <source>Scroll view up one line</source>
        <translation>Rulla vyn upp en rad</translation>
    </message>
    <message>
        <source>Move down one paragraph</source>
        <translation>Flytta ned ett stycke</translation>
    </message>
    <message>
        <source>Extend selection down one paragraph</source>
        <translation>Utöka markering ned ett stycke</translation>
    </message>
    <message>
        <source>Move up one paragraph</source>
        <translation>Flytta upp ett stycke</translation>
    </message>
    <message>
        <source>Extend selection up one paragraph</source>
        <translation>Utöka markering upp ett stycke</translation>
    </message>
    <message>
        <source>Move left one character</source>
        <translation>Flytta vänster ett tecken</translation>
    </message>
    <message>
        <source>Extend selection left one character</source>
        <translation>Utöka markering vänster ett tecken</translation>
    </message>
    <message>
        <source>Extend rectangular selection left one character</source>
        <translation>Utöka rektangulär markering vänster ett tecken</translation>
    </message>
    <message>
        <source>Move right one character</source>
        <translation>Flytta höger ett tecken</translation>
    </message>
    <message>
        <source>Extend selection right one character</source>
        <translation>Utöka markering höger ett tecken</translation>
    </message>
    <message>
        <source>Extend rectangular selection right one character</source>
        <translation>Utöka rektangulär markering höger ett tecken</translation>
    </message>
    <message>
        <source>Move left one word</source>
        <translation>Flytta vänster ett ord</translation>
    </message>
    <message>
        <source>Extend selection left one word</source>
        <translation>Utöka markering vänster ett ord</translation>
    </message>
    <message>
        <source>Move right one word</source>
        <translation>Flytta höger ett ord</translation>
    </message>
    <message>
        <source>Extend selection right one word</source>
        <translation>Utöka markering höger ett ord</translation>
    </message>
    <message>
        <source>Move left one word part</source>
        <translation>Flytta vänster en orddel</translation>
    </message>
    <message>
        <source>Extend selection left one word part</source>
        <translation>Utöka markering vänster en orddel</translation>
    </message>
    <message>
        <source>Move right one word part</source>
        <translation>Flytta höger en orddel</translation>
    </message>
    <message>
        <source>Extend selection right one word part</source>
        <translation>Utöka markering höger en orddel</translation>
    </message>
    <message>
        <source>Move to start of display line</source>
        <translation>Flytta till början av visningsraden</translation>
    </message>
    <message>
        <source>Move to first visible character in document</source>
        <translation>Flytta till första synliga tecknet i dokumentet</translation>
    </message>
    <message>
        <source>Extend selection to first visible character in document</source>
        <translation>Utöka markering till första synliga tecknet i dokumentet</translation>
    </message>
    <message>
        <source>Extend rectangular selection to first visible character in document line</source>
        <translation>Utöka rektangulär markering till första synliga tecknet på dokumentraden</translation>
    </message>
    <message>
        <source>Move to end of document line</source>
        <translation>Flytta till slutet av dokumentraden</translation>
    </message>
    <message>
        <source>Extend selection to end of document line</source>
        <translation>Utöka markering till slutet av dokumentraden</translation>
    </message>
    <message>
        <source>Extend rectangular selection to end of document line</source>
        <translation>Utöka rektangulär markering till slutet av dokumentraden</translation>
    </message>
    <message>
        <source>Move to end of display line</source>
        <translation>Flytta till slutet av visningsraden</translation>
    </message>
    <message>
        <source>Move to start of document</source>
        <translation>Flytta till början av dokumentet</translation>
    </message>
    <message>
        <source>Extend selection to start of document</source>
        <translation>Utöka markering till början av dokumentet</translation>
    </message>
    <message>
        <source>Move to end of document</source>
        <translation>Flytta till slutet av dokumentet</translation>
    </message>
    <message>
        <source>Extend selection to end of document</source>
        <translation>Utöka markering till slutet av dokumentet</translation>
    </message>
    <message>
        <source>Move up one page</source>
        <translation>Flytta upp en sida</translation>
    </message>
    <message>
        <source>Extend selection up one page</source>
        <translation>Utöka markering upp en sida</translation>
    </message>
    <message>
        <source>Extend rectangular selection up one page</source>
        <translation>Utöka rektangulär markering upp en sida</translation>
    </message>
    <message>
        <source>Move down one page</source>
        <translation>Flytta ned en sida</translation>
    </message>
    <message>
        <source>Extend selection down one page</source>
        <translation>Utöka markering ned en sida</translation>
    </message>
    <message>
        <source>Extend rectangular selection down one page</source>
        <translation>Utöka rektangulär markering ned en sida</translation>
    </message>
    <message>
        <source>Delete current character</source>
        <translation>Ta bort aktuellt tecken</translation>
    </message>
    <message>
        <source>Delete previous character</source>
        <translation>Ta bort föregående tecken</translation>
    </message>
    <message>
        <source>Delete word to left</source>
        <translation>Ta bort ord till vänster</translation>
    </message>
    <message>
        <source>Delete word to right</source>
        <translation>Ta bort ord till höger</translation>
    </message>
    <message>
        <source>Delete line to left</source>
        <translation>Ta bort rad till vänster</translation>
    </message>
    <message>
        <source>Delete line to right</source>
        <translation>Ta bort rad till höger</translation>
    </message>
    <message>
        <source>Delete current line</source>
        <translation>Ta bort aktuell rad</translation>
    </message>
    <message>
        <source>Cut current line</source>
        <translation>Klipp ut aktuell rad</translation>
    </message>
    <message>
        <source>Copy current line</source>
        <translation>Kopiera aktuell rad</translation>
    </message>
    <message>
        <source>Transpose current and previous lines</source>
        <translation>Byt plats på aktuell och föregående rad</translation>
    </message>
    <message>
        <source>Duplicate selection</source>
        <translation>Duplicera markering</translation>
    </message>
    <message>
        <source>Convert selection to lower case</source>
        <translation>Gör markering till gemener</translation>
    </message>
    <message>
        <source>Convert selection to upper case</source>
        <translation>Gör markering till versaler</translation>
    </message>
    <message>
        <source>Insert newline</source>
        <translation>Infoga ny rad</translation>
    </message>
    <message>
        <source>Indent one level</source>
        <translation>Dra in en nivå</translation>
    </message>
    <message>
        <source>De-indent one level</source>
        <translation>Minska indrag en nivå</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zooma in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zooma ut</translation>
    </message>
</context>
<context>
    <name>rescandialog</name>
    <message>
        <source>Auto - Rescan</source>
        <translation>Automatisk omskanning</translation>
    </message>
    <message>
        <source>Text will be added from code so that we know for how long we havent scanned</source>
        <translation>Text will be added from code so that we know for how long we havent scanned</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Skanna</translation>
    </message>
    <message>
        <source>Stop autoscan</source>
        <translation>Stoppa autoskanning</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>settingsdialog</name>
    <message>
        <source>Groups</source>
        <translation>Grupper</translation>
    </message>
    <message>
        <source>External Editors</source>
        <translation>Externa redigerare</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Allmänna inställningar</translation>
    </message>
    <message>
        <source>Bindings</source>
        <translation>Genvägar</translation>
    </message>
</context>
<context>
    <name>SearchTextInput</name>
    <message>
        <source>searchhint</source>
        <translation>Varje ord du skriver måste finnas på raden, i valfri ordning.
Ett ord som börjar med - får inte finnas på raden.
Ord inom &quot;citattecken&quot; söks som en fras.
Ett ord med stor bokstav matchar exakt skiftläge när skiftlägeskänsligheten är Auto.
Enter visar alla resultat när listan blev avkortad.</translation>
    </message>
</context>
<context>
    <name>StyleSetupDialog</name>
    <message>
        <source>Style Settings</source>
        <translation>Stilinställningar</translation>
    </message>
    <message>
        <source>Theme selected</source>
        <translation>Valt tema</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Språk:</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Stil:</translation>
    </message>
    <message>
        <source>Color Style</source>
        <translation>Färgstil</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>Förgrundsfärg</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Bakgrundsfärg</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fet</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Storlek:</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Default Keywords</source>
        <translation>Standardnyckelord</translation>
    </message>
    <message>
        <source>User Keywords</source>
        <translation>Egna nyckelord</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Theme has changes, do you want to save %1 before changing to new style?</source>
        <translation>Temat har ändringar. Vill du spara %1 innan du byter till en ny stil?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Välj färg</translation>
    </message>
    <message>
        <source>The style file %1 could not be saved.</source>
        <translation>Stilfilen %1 kunde inte sparas.</translation>
    </message>
    <message>
        <source>Your changes are kept until the style is saved or the dialog is cancelled.</source>
        <translation>Dina ändringar finns kvar tills stilen sparas eller dialogen avbryts.</translation>
    </message>
</context>
<context>
    <name>TutorialDialog</name>
    <message>
        <source>Tutorial</source>
        <translation>Introduktion</translation>
    </message>
    <message>
        <source>This is the title of the tutorial</source>
        <translation>Det här är introduktionens rubrik</translation>
    </message>
    <message>
        <source>The desription</source>
        <translation>Beskrivningen</translation>
    </message>
    <message>
        <source>The image will be here I think</source>
        <translation>Här visas bilden</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Föregående</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nästa</translation>
    </message>
    <message>
        <source>Exit tutorial</source>
        <translation>Avsluta introduktionen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
</TS>
