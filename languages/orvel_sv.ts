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
        <name>FindReplaceWidget</name>
        <message>
            <source>Find</source>
            <translation>Sök</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersätt</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Alla</translation>
        </message>
    </context>
    <context>
        <name>QMessageBox</name>
        <message>
            <source>Tarnelo</source>
            <translation>Tarnelo</translation>
        </message>
        <message>
            <source>File is going to be reloaded by the current operation.
Do you want to reload the file and lose the changes made in Tarnelo?</source>
            <translation>Filen kommer att läsas in på nytt av den här åtgärden.
Vill du läsa in filen på nytt och förlora ändringarna som gjorts i Tarnelo?</translation>
        </message>
        <message>
            <source>Overwrite</source>
            <translation>Skriv över</translation>
        </message>
        <message>
            <source>You are about to overwrite a newer version on disc.
Do you want to overwrite with the changes made in Tarnelo?</source>
            <translation>Du håller på att skriva över en nyare version på disken.
Vill du skriva över den med ändringarna som gjorts i Tarnelo?</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>No free space, please free up more space or define more filters and try again</source>
            <translation>Minnet räcker inte. Frigör mer minne eller ange fler filter och försök igen</translation>
        </message>
    </context>
    <context>
        <name>QPlatformTheme</name>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Spara</translation>
        </message>
        <message>
            <source>Save All</source>
            <translation>Spara alla</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Öppna</translation>
        </message>
        <message>
            <source>&amp;Yes</source>
            <translation>&amp;Ja</translation>
        </message>
        <message>
            <source>Yes to &amp;All</source>
            <translation>Ja till &amp;alla</translation>
        </message>
        <message>
            <source>&amp;No</source>
            <translation>&amp;Nej</translation>
        </message>
        <message>
            <source>N&amp;o to All</source>
            <translation>N&amp;ej till alla</translation>
        </message>
        <message>
            <source>Abort</source>
            <translation>Avbryt</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>Försök igen</translation>
        </message>
        <message>
            <source>Ignore</source>
            <translation>Ignorera</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Stäng</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Släng</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hjälp</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Verkställ</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Återställ</translation>
        </message>
        <message>
            <source>Restore Defaults</source>
            <translation>Återställ standardvärden</translation>
        </message>
    </context>
    <context>
        <name>QWidget</name>
        <message>
            <source>Warning</source>
            <translation>Varning</translation>
        </message>
        <message>
            <source>Please type a group name</source>
            <translation>Skriv ett gruppnamn</translation>
        </message>
        <message>
            <source>Rescan every %1 days</source>
            <translation>Sök igenom var %1:e dag</translation>
        </message>
        <message>
            <source>Manual rescan</source>
            <translation>Manuell genomsökning</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>Kopiera</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>Markera allt</translation>
        </message>
        <message>
            <source>Goto file location...</source>
            <translation>Gå till filens plats...</translation>
        </message>
        <message>
            <source>Search For</source>
            <translation>Sök efter</translation>
        </message>
        <message>
            <source>Search For In New Tab</source>
            <translation>Sök efter i ny flik</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Ångra</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Gör om</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>Klipp ut</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>Klistra in</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Ta bort</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Spara</translation>
        </message>
        <message>
            <source>Search For in New Tab</source>
            <translation>Sök efter i ny flik</translation>
        </message>
        <message>
            <source>Open With Default Program</source>
            <translation>Öppna med standardprogram</translation>
        </message>
        <message>
            <source>Open Containing Folder...</source>
            <translation>Öppna mappen som innehåller filen...</translation>
        </message>
        <message>
            <source>Add Bookmark</source>
            <translation>Lägg till bokmärke</translation>
        </message>
        <message>
            <source>Edit File</source>
            <translation>Redigera fil</translation>
        </message>
        <message>
            <source>Find Next</source>
            <translation>Sök nästa</translation>
        </message>
        <message>
            <source>Find Previous</source>
            <translation>Sök föregående</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
        <message>
            <source>Enter this text here</source>
            <translation>Skriv texten här</translation>
        </message>
        <message>
            <source>Close this</source>
            <translation>Stäng denna</translation>
        </message>
        <message>
            <source>Close others</source>
            <translation>Stäng övriga</translation>
        </message>
        <message>
            <source>Close All to the left</source>
            <translation>Stäng alla till vänster</translation>
        </message>
        <message>
            <source>Close All to the right</source>
            <translation>Stäng alla till höger</translation>
        </message>
        <message>
            <source>Reopen last closed tab</source>
            <translation>Öppna senast stängda flik</translation>
        </message>
    </context>
    <context>
        <name>SearchResults</name>
        <message>
            <source>Search for</source>
            <translation>Sök efter</translation>
        </message>
        <message>
            <source>Search for in New Tab</source>
            <translation>Sök efter i ny flik</translation>
        </message>
        <message>
            <source>Export filenames to clipboard</source>
            <translation>Exportera filnamn till urklipp</translation>
        </message>
    </context>
    <context>
        <name>SearchTab</name>
        <message>
            <source>Form</source>
            <translation>Formulär</translation>
        </message>
        <message>
            <source>Enter text here...</source>
            <translation>Skriv text här...</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>Press enter to see all results</source>
            <translation>Tryck Enter för att se alla resultat</translation>
        </message>
        <message>
            <source>Editing refused</source>
            <translation>Redigering nekad</translation>
        </message>
        <message>
            <source>The file name cannot be written back unchanged.</source>
            <translation>Filnamnet kan inte skrivas tillbaka oförändrat.</translation>
        </message>
        <message>
            <source>File doesnt exist</source>
            <translation>Filen finns inte</translation>
        </message>
        <message>
            <source>The document inside Tarnelo seems to have been removed from disc</source>
            <translation>Dokumentet i Tarnelo verkar ha tagits bort från disken</translation>
        </message>
        <message>
            <source>Write protected</source>
            <translation>Skrivskyddad</translation>
        </message>
        <message>
            <source>Please unlock and save again to not lose any data</source>
            <translation>Lås upp filen och spara igen för att inte förlora något</translation>
        </message>
        <message>
            <source>Cannot open file</source>
            <translation>Kan inte öppna filen</translation>
        </message>
        <message>
            <source>The file could not be opened for editing.</source>
            <translation>Filen kunde inte öppnas för redigering.</translation>
        </message>
        <message>
            <source>Go To Line</source>
            <translation>Gå till rad</translation>
        </message>
        <message>
            <source>Line(1 - %1)</source>
            <translation>Rad (1 - %1)</translation>
        </message>
    </context>
    <context>
        <name>SearchTextInput</name>
        <message>
            <source>searchhint</source>
            <translation>Varje ord du skriver måste finnas på raden, i valfri ordning.
Ett ord som börjar med - får inte finnas på raden.
Ord inom "citattecken" söks som en fras.
Ett ord med stor bokstav matchar exakt skiftläge när skiftlägeskänsligheten är Auto.
Enter visar alla resultat när listan blev avkortad.</translation>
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
        <name>Settings_Style</name>
        <message>
            <source>Error</source>
            <translation>Fel</translation>
        </message>
        <message>
            <source>No styles found within '%1' reinstall Tarnelo version 0.9.0 or higher</source>
            <translation>Inga stilar hittades i '%1'. Installera om Tarnelo version 0.9.0 eller senare</translation>
        </message>
    </context>
    <context>
        <name>SourceDocument2</name>
        <message>
            <source>Editing refused</source>
            <translation>Redigering nekad</translation>
        </message>
        <message>
            <source>This file cannot be edited without damaging it.</source>
            <translation>Filen kan inte redigeras utan att skadas.</translation>
        </message>
        <message>
            <source>Save refused</source>
            <translation>Sparande nekat</translation>
        </message>
        <message>
            <source>This file cannot be saved without damaging it.</source>
            <translation>Filen kan inte sparas utan att skadas.</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Det gick inte att spara</translation>
        </message>
        <message>
            <source>The file could not be written. It is unchanged on disk and your edits are kept.</source>
            <translation>Filen kunde inte skrivas. Den är oförändrad på disken och dina ändringar finns kvar.</translation>
        </message>
    </context>
    <context>
        <name>Source_FileInformation</name>
        <message>
            <source>File is readonly</source>
            <translation>Filen är skrivskyddad</translation>
        </message>
        <message>
            <source>Save file</source>
            <translation>Spara fil</translation>
        </message>
        <message>
            <source>Reload file</source>
            <translation>Läs in filen på nytt</translation>
        </message>
        <message>
            <source>Edit file</source>
            <translation>Redigera fil</translation>
        </message>
    </context>
    <context>
        <name>TabWidget_Custom</name>
        <message>
            <source>New tab</source>
            <translation>Ny flik</translation>
        </message>
        <message>
            <source>Close tab</source>
            <translation>Stäng flik</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>You haven't scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</source>
            <translation>Du har inte skannat innehållet i dina grupper på %1 dagar. 
 Vill du skanna nu?</translation>
        </message>
        <message>
            <source>WorkWindow</source>
            <translation>Tarnelo</translation>
        </message>
        <message>
            <source>Commands</source>
            <translation>Kommandon</translation>
        </message>
        <message>
            <source>Bookmarks</source>
            <translation>Bokmärken</translation>
        </message>
        <message>
            <source>Tab 1</source>
            <translation>Flik 1</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Arkiv</translation>
        </message>
        <message>
            <source>Tools</source>
            <translation>Verktyg</translation>
        </message>
        <message>
            <source>View</source>
            <translation>Visa</translation>
        </message>
        <message>
            <source>Data</source>
            <translation>Data</translation>
        </message>
        <message>
            <source>New Tab</source>
            <translation>Ny flik</translation>
        </message>
        <message>
            <source>Add new search tab</source>
            <translation>Lägg till en ny sökflik</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Close Tab</source>
            <translation>Stäng flik</translation>
        </message>
        <message>
            <source>Close current search tab</source>
            <translation>Stäng den aktuella sökfliken</translation>
        </message>
        <message>
            <source>Ctrl+W</source>
            <translation>Ctrl+W</translation>
        </message>
        <message>
            <source>Close All Tabs</source>
            <translation>Stäng alla flikar</translation>
        </message>
        <message>
            <source>Close All Tabs that exist at the moment</source>
            <translation>Stäng alla flikar som finns just nu</translation>
        </message>
        <message>
            <source>Ctrl+Alt+W</source>
            <translation>Ctrl+Alt+W</translation>
        </message>
        <message>
            <source>Reopen Last Tab</source>
            <translation>Öppna senast stängda flik</translation>
        </message>
        <message>
            <source>Ctrl+Shift+Y</source>
            <translation>Ctrl+Shift+Y</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Avsluta</translation>
        </message>
        <message>
            <source>Exit application</source>
            <translation>Avsluta programmet</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Export filenames to clipboard</source>
            <translation>Exportera filnamn till urklipp</translation>
        </message>
        <message>
            <source>Export filenames to clipboard this is based on your current search</source>
            <translation>Exportera filnamnen från den aktuella sökningen till urklipp</translation>
        </message>
        <message>
            <source>Previous Result</source>
            <translation>Föregående resultat</translation>
        </message>
        <message>
            <source>Shift+F4</source>
            <translation>Shift+F4</translation>
        </message>
        <message>
            <source>Next Result</source>
            <translation>Nästa resultat</translation>
        </message>
        <message>
            <source>F4</source>
            <translation>F4</translation>
        </message>
        <message>
            <source>Skip tabs</source>
            <translation>Hoppa över tabbar</translation>
        </message>
        <message>
            <source>Only filenames</source>
            <translation>Endast filnamn</translation>
        </message>
        <message>
            <source>Rescan</source>
            <translation>Sök igenom igen</translation>
        </message>
        <message>
            <source>Ctrl+R</source>
            <translation>Ctrl+R</translation>
        </message>
        <message>
            <source>Abort scan</source>
            <translation>Avbryt genomsökning</translation>
        </message>
        <message>
            <source>Abort load</source>
            <translation>Avbryt inläsning</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Töm</translation>
        </message>
        <message>
            <source>Loading program...</source>
            <translation>Startar programmet...</translation>
        </message>
        <message>
            <source>%1 could not be read whole. The program started with what was read; the file is kept as %2.</source>
            <translation>%1 kunde inte läsas helt. Programmet startade med det som kunde läsas; filen sparas som %2.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Inställningar</translation>
        </message>
        <message>
            <source>&amp;Debug</source>
            <translation>&amp;Felsökning</translation>
        </message>
        <message>
            <source>Reload</source>
            <translation>Sök igenom igen</translation>
        </message>
        <message>
            <source>Casesensitivity Auto</source>
            <translation>Skiftlägeskänslighet auto</translation>
        </message>
        <message>
            <source>Casesensitivity On</source>
            <translation>Skiftlägeskänslighet på</translation>
        </message>
        <message>
            <source>Casesensitivity Off</source>
            <translation>Skiftlägeskänslighet av</translation>
        </message>
        <message>
            <source>Exclude filename from search</source>
            <translation>Sök inte i filnamn</translation>
        </message>
        <message>
            <source>Scanning...</source>
            <translation>Söker igenom...</translation>
        </message>
        <message>
            <source>files added.</source>
            <translation>filer tillagda.</translation>
        </message>
        <message>
            <source>Loading...</source>
            <translation>Läser in...</translation>
        </message>
        <message>
            <source>files loaded.</source>
            <translation>filer inlästa.</translation>
        </message>
        <message>
            <source>File scan was aborted.</source>
            <translation>Genomsökningen avbröts.</translation>
        </message>
        <message>
            <source>Cancelled!</source>
            <translation>Avbrutet!</translation>
        </message>
        <message>
            <source>Cleared!</source>
            <translation>Tömt!</translation>
        </message>
        <message>
            <source>Tab </source>
            <translation>Flik </translation>
        </message>
        <message>
            <source>Unsaved changes</source>
            <translation>Osparade ändringar</translation>
        </message>
        <message>
            <source>%1 has changes that are not saved.</source>
            <translation>%1 har ändringar som inte är sparade.</translation>
        </message>
        <message>
            <source>Do you want to save them?</source>
            <translation>Vill du spara dem?</translation>
        </message>
        <message>
            <source>results</source>
            <translation>resultat</translation>
        </message>
        <message>
            <source> (press Enter to show all results)</source>
            <translation> (tryck Enter för att visa alla resultat)</translation>
        </message>
        <message>
            <source> (please narrow your search criteria)</source>
            <translation> (begränsa dina sökvillkor)</translation>
        </message>
    </context>
    <context>
        <name>bookmarkwidget</name>
        <message>
            <source>Form</source>
            <translation>Formulär</translation>
        </message>
    </context>
    <context>
        <name>getlinedialog</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
        </message>
        <message>
            <source>TextLabel</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Please type wanted filename here...</source>
            <translation>Skriv önskat filnamn här...</translation>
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
        <name>statusWidget</name>
        <message>
            <source>Form</source>
            <translation>Formulär</translation>
        </message>
        <message>
            <source>3415 results.</source>
            <translation>3415 resultat.</translation>
        </message>
        <message>
            <source>N files loaded.</source>
            <translation>N filer inlästa.</translation>
        </message>
        <message>
            <source>Line 113 Column 1</source>
            <translation>Rad 113 kolumn 1</translation>
        </message>
        <message>
            <source>Line %1 Column %2</source>
            <translation>Rad %1 kolumn %2</translation>
        </message>
        <message>
            <source>Characters %2</source>
            <translation>Tecken %2</translation>
        </message>
        <message>
            <source>Lines %1, Characters %2</source>
            <translation>Rader %1, tecken %2</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>Groups</source>
            <translation>Grupper</translation>
        </message>
        <message>
            <source>Editors</source>
            <translation>Redigerare</translation>
        </message>
        <message>
            <source>Unload</source>
            <translation>Ladda ur</translation>
        </message>
        <message>
            <source>Unload the memory for this Group</source>
            <translation>Frigör minnet för den här gruppen</translation>
        </message>
        <message>
            <source>Check Only This</source>
            <translation>Markera bara denna</translation>
        </message>
        <message>
            <source>Check All But This</source>
            <translation>Markera alla utom denna</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Ta bort grupp</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this Group?</source>
            <translation>Är du säker på att du vill ta bort den här gruppen?</translation>
        </message>
    </context>
    <context>
        <name>Toolbox_applications</name>
        <message>
            <source>Form</source>
            <translation>Formulär</translation>
        </message>
        <message>
            <source>Start:</source>
            <translation>Starta:</translation>
        </message>
        <message>
            <source>No file has been loaded</source>
            <translation>Ingen fil har laddats</translation>
        </message>
    </context>
    <context>
        <name>FolderDropRequests</name>
        <message>
            <source>Add group</source>
            <translation>Lägg till grupp</translation>
        </message>
        <message>
            <source>Please write a group name</source>
            <translation>Skriv ett gruppnamn</translation>
        </message>
    </context>
</TS>
