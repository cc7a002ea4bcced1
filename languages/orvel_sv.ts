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
        <name>FindApplicationsDialog</name>
        <message>
            <source>Choose External Editors</source>
            <translation>Välj externa redigerare</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
        <message>
            <source>No known editor was found.</source>
            <translation>Ingen känd redigerare hittades.</translation>
        </message>
        <message>
            <source>Looked for their desktop files in:</source>
            <translation>Letade efter deras skrivbordsfiler i:</translation>
        </message>
        <message>
            <source>and for their programs in the folders of PATH:</source>
            <translation>och efter deras program i mapparna i PATH:</translation>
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
        <name>LaunchFailure</name>
        <message>
            <source>Start program</source>
            <translation>Starta program</translation>
        </message>
    </context>
    <context>
        <name>MultiReplace</name>
        <message>
            <source>Source</source>
            <translation>Källa</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Hoppa över</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersätt</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Alla</translation>
        </message>
        <message>
            <source>Abort</source>
            <translation>Avbryt</translation>
        </message>
        <message>
            <source>Show source</source>
            <translation>Visa källan</translation>
        </message>
        <message>
            <source>Skip and go to next</source>
            <translation>Hoppa över och gå till nästa</translation>
        </message>
        <message>
            <source>Replace and go to next</source>
            <translation>Ersätt och gå till nästa</translation>
        </message>
        <message>
            <source>Replace all</source>
            <translation>Ersätt alla</translation>
        </message>
        <message>
            <source>End current step replace</source>
            <translation>Avsluta stegvis ersättning</translation>
        </message>
        <message>
            <source>Focused Replace</source>
            <translation>Fokuserad ersättning</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Sök</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Avsluta</translation>
        </message>
        <message>
            <source>Operation not supported</source>
            <translation>Åtgärden stöds inte</translation>
        </message>
        <message>
            <source>Clear line</source>
            <translation>Töm raden</translation>
        </message>
        <message>
            <source>Clear the lines of the hits instead (%1)</source>
            <translation>Töm träffarnas rader i stället (%1)</translation>
        </message>
        <message>
            <source>Replace the hits instead of clearing their lines (%1)</source>
            <translation>Ersätt träffarna i stället för att tömma deras rader (%1)</translation>
        </message>
        <message>
            <source>Replace hit</source>
            <translation>Ersätt träffen</translation>
        </message>
        <message>
            <source>End step replace</source>
            <translation>Avsluta stegvis ersättning</translation>
        </message>
        <message>
            <source>Next file will be skipped</source>
            <translation>Nästa fil hoppas över</translation>
        </message>
        <message>
            <source>File doesnt exist</source>
            <translation>Filen finns inte</translation>
        </message>
        <message>
            <source>Write protected</source>
            <translation>Skrivskyddad</translation>
        </message>
        <message>
            <source>File too large</source>
            <translation>Filen är för stor</translation>
        </message>
        <message>
            <source>larger than %1 MB</source>
            <translation>större än %1 MB</translation>
        </message>
        <message>
            <source>File not changed</source>
            <translation>Filen ändrades inte</translation>
        </message>
        <message>
            <source>File could not be read</source>
            <translation>Filen kunde inte läsas</translation>
        </message>
        <message>
            <source>File changed on disk</source>
            <translation>Filen har ändrats på disken</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Det gick inte att spara</translation>
        </message>
        <message>
            <source>Permission denied</source>
            <translation>Åtkomst nekad</translation>
        </message>
        <message>
            <source>Not every file was changed</source>
            <translation>Inte alla filer ändrades</translation>
        </message>
        <message>
            <source>These files were left as they are on disk:</source>
            <translation>Dessa filer lämnades som de är på disken:</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>och %1 till</translation>
        </message>
        <message>
            <source>Changed since the search, hits skipped</source>
            <translation>Ändrad sedan sökningen, träffarna hoppades över</translation>
        </message>
        <message>
            <source>Replaced %1 Skipped %2 results</source>
            <translation>Ersatte %1 Hoppade över %2 resultat</translation>
        </message>
        <message>
            <source>Write the replacements made in this file?</source>
            <translation>Skriva ersättningarna som gjorts i den här filen?</translation>
        </message>
        <message>
            <source>Write</source>
            <translation>Skriv</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Släng</translation>
        </message>
    </context>
    <context>
        <name>ProgramLauncher</name>
        <message>
            <source>The program opener ended with status %1.</source>
            <translation>Programstartaren avslutades med status %1.</translation>
        </message>
        <message>
            <source>The program opener %1 could not be started: %2</source>
            <translation>Programstartaren %1 kunde inte startas: %2</translation>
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
            <source>Remove</source>
            <translation>Ta bort</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Lägg till</translation>
        </message>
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
        <message>
            <source>Nothing was copied: the index is being scanned or loaded.</source>
            <translation>Inget kopierades: indexet genomsöks eller läses in.</translation>
        </message>
        <message>
            <source>Export the file names again when the scan has ended.</source>
            <translation>Exportera filnamnen igen när genomsökningen är klar.</translation>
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
        <message>
            <source>No Groups specified, please set active groups and search again</source>
            <translation>Inga grupper angivna, aktivera grupper och sök igen</translation>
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
            <source>Editor program not found</source>
            <translation>Redigerarens program hittades inte</translation>
        </message>
        <message>
            <source>The program of these editors was not found. Remove them from the settings?</source>
            <translation>Programmet för dessa redigerare hittades inte. Ta bort dem från inställningarna?</translation>
        </message>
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
        <name>Settings_Registry</name>
        <message>
            <source>the configuration folder is unknown</source>
            <translation>konfigurationsmappen är okänd</translation>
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
        <message>
            <source>The style files could not be installed in '%1': %2 cannot be written (%3). The window is shown without styles until the folder can be written.</source>
            <translation>Stilfilerna kunde inte installeras i '%1': det går inte att skriva i %2 (%3). Fönstret visas utan stilar tills det går att skriva i mappen.</translation>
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
            <source>The file could not be written and your edits are kept.</source>
            <translation>Filen kunde inte skrivas och dina ändringar finns kvar.</translation>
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
        <name>TreeWidgetDialog</name>
        <message>
            <source>Command line arguments</source>
            <translation>Kommandoradsargument</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>LÄGG TILL</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>Nothing to replace</source>
            <translation>Inget att ersätta</translation>
        </message>
        <message>
            <source>Every file of the results is still write-protected.</source>
            <translation>Alla filer i resultaten är fortfarande skrivskyddade.</translation>
        </message>
    <message>
        <source>Help</source>
        <translation>Hjälp</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Inställningar...</translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>Focused replace</source>
        <translation>Fokuserad ersättning</translation>
    </message>
    <message>
        <source>About Tarnelo...</source>
        <translation>Om Tarnelo...</translation>
    </message>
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
            <source>&amp;Tools</source>
            <translation>&amp;Verktyg</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>V&amp;isa</translation>
        </message>
        <message>
            <source>D&amp;ata</source>
            <translation>Da&amp;ta</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hjälp</translation>
        </message>
        <message>
            <source>Switches the group on or off for this tab&apos;s searches</source>
            <translation>Slår på eller av gruppen för den här flikens sökningar</translation>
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
            <source>Index update running</source>
            <translation>Indexet uppdateras</translation>
        </message>
        <message>
            <source>Start the focused replace again once the index update has ended.</source>
            <translation>Starta den fokuserade ersättningen igen när indexuppdateringen är klar.</translation>
        </message>
        <message>
            <source>Search running</source>
            <translation>Sökning pågår</translation>
        </message>
        <message>
            <source>Start the focused replace again once the search has ended.</source>
            <translation>Starta den fokuserade ersättningen igen när sökningen är klar.</translation>
        </message>
        <message>
            <source>Files left out</source>
            <translation>Filer utelämnade</translation>
        </message>
        <message>
            <source>These file names cannot be written back unchanged; their hits are left out.</source>
            <translation>Dessa filnamn kan inte skrivas tillbaka oförändrade; deras träffar utelämnas.</translation>
        </message>
        <message>
            <source>These files no longer exist; their hits are left out.</source>
            <translation>Dessa filer finns inte längre; deras träffar utelämnas.</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>och %1 till</translation>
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
            <source>The settings could not be saved.</source>
            <translation>Inställningarna kunde inte sparas.</translation>
        </message>
        <message>
            <source>The changes stay in this window and are saved again with the next change or when it closes.</source>
            <translation>Ändringarna finns kvar i det här fönstret och sparas igen vid nästa ändring eller när det stängs.</translation>
        </message>
        <message>
            <source>Close anyway, losing the changes to the settings, or cancel and keep the window open?</source>
            <translation>Stänga ändå och förlora ändringarna av inställningarna, eller avbryta och låta fönstret vara öppet?</translation>
        </message>
        <message>
            <source>Scripts</source>
            <translation>Skript</translation>
        </message>
        <message>
            <source>A script&apos;s request, held back until now, could not be carried out.</source>
            <translation>En begäran från ett skript, som hölls tillbaka tills nu, kunde inte utföras.</translation>
        </message>
        <message>
            <source>State file</source>
            <translation>Tillståndsfil</translation>
        </message>
        <message>
            <source>The index could not be saved to the state file in %1.</source>
            <translation>Indexet kunde inte sparas i tillståndsfilen i %1.</translation>
        </message>
        <message>
            <source>The next start reads every file again. Check that the folder can be written and that the disk has room.</source>
            <translation>Nästa start läser alla filer igen. Kontrollera att det går att skriva i mappen och att disken har plats.</translation>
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
            <source>No files were found in %1.</source>
            <translation>Inga filer hittades i %1.</translation>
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
            <source>Press Yes to choose checkout program</source>
            <translation>Tryck Ja för att välja utcheckningsprogram</translation>
        </message>
        <message>
            <source>
Press No to open %1 &amp; ignore %2 file(s)</source>
            <translation>
Tryck Nej för att öppna %1 och strunta i %2 fil(er)</translation>
        </message>
        <message>
            <source>
Press No to go back</source>
            <translation>
Tryck Nej för att gå tillbaka</translation>
        </message>
        <message>
            <source>Attention - %1 file(s) is readonly</source>
            <translation>Observera - %1 fil(er) är skrivskyddade</translation>
        </message>
        <message>
            <source>Checkout program not chosen</source>
            <translation>Inget utcheckningsprogram valt</translation>
        </message>
        <message>
            <source>Multi Action</source>
            <translation>Flera åtgärder</translation>
        </message>
        <message>
            <source>File(s) arent writable</source>
            <translation>Filerna är inte skrivbara</translation>
        </message>
        <message>
            <source>Attention</source>
            <translation>Observera</translation>
        </message>
        <message>
            <source>Search for results within the file(s) to continue</source>
            <translation>Sök efter träffar i filerna för att fortsätta</translation>
        </message>
        <message>
            <source>Style Settings...</source>
            <translation>Stilinställningar...</translation>
        </message>
        <message>
            <source>Import Settings...</source>
            <translation>Importera inställningar...</translation>
        </message>
        <message>
            <source>Save Settings...</source>
            <translation>Spara inställningar...</translation>
        </message>
        <message>
            <source>F1</source>
            <translation>F1</translation>
        </message>
        <message>
            <source>Introduction</source>
            <translation>Introduktion</translation>
        </message>
        <message>
            <source>How To</source>
            <translation>Så gör du</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>Paths</source>
            <translation>Sökvägar</translation>
        </message>
        <message>
            <source>Import settings from '%1'. Elements that will be loaded.%2

Do you want to continue?</source>
            <translation>Importera inställningar från '%1'. Delar som kommer att läsas in.%2

Vill du fortsätta?</translation>
        </message>
        <message>
            <source>Import Settings</source>
            <translation>Importera inställningar</translation>
        </message>
        <message>
            <source>%1 could not be read as Tarnelo settings. Nothing was imported.</source>
            <translation>%1 kunde inte läsas som Tarnelo-inställningar. Inget importerades.</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>Spara fil</translation>
        </message>
        <message>
            <source>Save Settings</source>
            <translation>Spara inställningar</translation>
        </message>
        <message>
            <source>The settings could not be saved to %1.</source>
            <translation>Inställningarna kunde inte sparas i %1.</translation>
        </message>
        <message>
            <source>No program could open %1.</source>
            <translation>Inget program kunde öppna %1.</translation>
        </message>
        <message>
            <source>The folder of %1 could not be shown.</source>
            <translation>Mappen för %1 kunde inte visas.</translation>
        </message>
        <message>
            <source>No program could open the manual %1.</source>
            <translation>Inget program kunde öppna handboken %1.</translation>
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
        <name>multiactiondialog</name>
        <message>
            <source>The checkout program %1 could not be started.</source>
            <translation>Utcheckningsprogrammet %1 kunde inte startas.</translation>
        </message>
        <message>
            <source>Checkout</source>
            <translation>Checka ut</translation>
        </message>
        <message>
            <source>Reload</source>
            <translation>Läs om</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
    <context>
        <name>page_external</name>
        <message>
            <source>Executable</source>
            <translation>Program</translation>
        </message>
        <message>
            <source>Command line arguments</source>
            <translation>Kommandoradsargument</translation>
        </message>
        <message>
            <source>Checkout</source>
            <translation>Utcheckning</translation>
        </message>
        <message>
            <source>Checkout tooltip</source>
            <translation>Utcheckningsprogram: den fokuserade ersättningen kör det på skrivskyddade filer</translation>
        </message>
        <message>
            <source>Tip: Use %FILE% for current file, and %LINE% for current line number.</source>
            <translation>Tips: Använd %FILE% för aktuell fil och %LINE% för aktuellt radnummer.</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>LÄGG TILL</translation>
        </message>
        <message>
            <source>FIND INSTALLED</source>
            <translation>SÖK INSTALLERADE</translation>
        </message>
        <message>
            <source>Add Editor</source>
            <translation>Lägg till redigerare</translation>
        </message>
        <message>
            <source>Remove Editor</source>
            <translation>Ta bort redigerare</translation>
        </message>
        <message>
            <source>Select Executable...</source>
            <translation>Välj program...</translation>
        </message>
        <message>
            <source>Select Icon...</source>
            <translation>Välj ikon...</translation>
        </message>
        <message>
            <source>Arguments...</source>
            <translation>Argument...</translation>
        </message>
        <message>
            <source>Select executable</source>
            <translation>Välj program</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>Alla filer (*)</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Välj</translation>
        </message>
        <message>
            <source>Select Icon</source>
            <translation>Välj ikon</translation>
        </message>
        <message>
            <source>Icons (*.png *.svg *.svgz *.xpm *.ico *.desktop);;All files (*)</source>
            <translation>Ikoner (*.png *.svg *.svgz *.xpm *.ico *.desktop);;Alla filer (*)</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Args</source>
            <translation>Argument</translation>
        </message>
        <message>
            <source>Delete editor</source>
            <translation>Ta bort redigerare</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this editor?</source>
            <translation>Vill du verkligen ta bort den här redigeraren?</translation>
        </message>
        <message>
            <source>F2 edits the selected program&apos;s arguments, Shift+F2 opens all of them.</source>
            <translation>F2 redigerar det valda programmets argument, Skift+F2 öppnar alla.</translation>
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
            <translation>Gå till sökningen</translation>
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
            <translation>Öppna senaste fliken igen</translation>
        </message>
        <message>
            <source>Rescan all files</source>
            <translation>Sök igenom alla filer igen</translation>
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
            <translation>Läs in filen igen</translation>
        </message>
        <message>
            <source>Find next start</source>
            <translation>Sök nästa från markeringen</translation>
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
            <translation>Matchande parentes</translation>
        </message>
        <message>
            <source>Match brace and select</source>
            <translation>Matchande parentes och markera</translation>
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
            <translation>Klipp ut markeringen</translation>
        </message>
        <message>
            <source>Copy selection</source>
            <translation>Kopiera markeringen</translation>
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
            <translation>Ångra senaste kommandot</translation>
        </message>
        <message>
            <source>Redo last command</source>
            <translation>Gör om senaste kommandot</translation>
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
            <translation>Utöka markeringen ned en rad</translation>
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
            <translation>Utöka markeringen upp en rad</translation>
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
            <translation>Utöka markeringen ned ett stycke</translation>
        </message>
        <message>
            <source>Move up one paragraph</source>
            <translation>Flytta upp ett stycke</translation>
        </message>
        <message>
            <source>Extend selection up one paragraph</source>
            <translation>Utöka markeringen upp ett stycke</translation>
        </message>
        <message>
            <source>Move left one character</source>
            <translation>Flytta vänster ett tecken</translation>
        </message>
        <message>
            <source>Extend selection left one character</source>
            <translation>Utöka markeringen vänster ett tecken</translation>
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
            <translation>Utöka markeringen höger ett tecken</translation>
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
            <translation>Utöka markeringen vänster ett ord</translation>
        </message>
        <message>
            <source>Move right one word</source>
            <translation>Flytta höger ett ord</translation>
        </message>
        <message>
            <source>Extend selection right one word</source>
            <translation>Utöka markeringen höger ett ord</translation>
        </message>
        <message>
            <source>Move left one word part</source>
            <translation>Flytta vänster en orddel</translation>
        </message>
        <message>
            <source>Extend selection left one word part</source>
            <translation>Utöka markeringen vänster en orddel</translation>
        </message>
        <message>
            <source>Move right one word part</source>
            <translation>Flytta höger en orddel</translation>
        </message>
        <message>
            <source>Extend selection right one word part</source>
            <translation>Utöka markeringen höger en orddel</translation>
        </message>
        <message>
            <source>Move to start of display line</source>
            <translation>Flytta till början av den visade raden</translation>
        </message>
        <message>
            <source>Move to first visible character in document</source>
            <translation>Flytta till radens första synliga tecken</translation>
        </message>
        <message>
            <source>Extend selection to first visible character in document</source>
            <translation>Utöka markeringen till radens första synliga tecken</translation>
        </message>
        <message>
            <source>Extend rectangular selection to first visible character in document line</source>
            <translation>Utöka rektangulär markering till radens första synliga tecken</translation>
        </message>
        <message>
            <source>Move to end of document line</source>
            <translation>Flytta till slutet av raden</translation>
        </message>
        <message>
            <source>Extend selection to end of document line</source>
            <translation>Utöka markeringen till slutet av raden</translation>
        </message>
        <message>
            <source>Extend rectangular selection to end of document line</source>
            <translation>Utöka rektangulär markering till slutet av raden</translation>
        </message>
        <message>
            <source>Move to end of display line</source>
            <translation>Flytta till slutet av den visade raden</translation>
        </message>
        <message>
            <source>Move to start of document</source>
            <translation>Flytta till början av dokumentet</translation>
        </message>
        <message>
            <source>Extend selection to start of document</source>
            <translation>Utöka markeringen till början av dokumentet</translation>
        </message>
        <message>
            <source>Move to end of document</source>
            <translation>Flytta till slutet av dokumentet</translation>
        </message>
        <message>
            <source>Extend selection to end of document</source>
            <translation>Utöka markeringen till slutet av dokumentet</translation>
        </message>
        <message>
            <source>Move up one page</source>
            <translation>Flytta upp en sida</translation>
        </message>
        <message>
            <source>Extend selection up one page</source>
            <translation>Utöka markeringen upp en sida</translation>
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
            <translation>Utöka markeringen ned en sida</translation>
        </message>
        <message>
            <source>Extend rectangular selection down one page</source>
            <translation>Utöka rektangulär markering ned en sida</translation>
        </message>
        <message>
            <source>Delete current character</source>
            <translation>Radera tecknet vid markören</translation>
        </message>
        <message>
            <source>Delete previous character</source>
            <translation>Radera föregående tecken</translation>
        </message>
        <message>
            <source>Delete word to left</source>
            <translation>Radera ordet till vänster</translation>
        </message>
        <message>
            <source>Delete word to right</source>
            <translation>Radera ordet till höger</translation>
        </message>
        <message>
            <source>Delete line to left</source>
            <translation>Radera raden till vänster</translation>
        </message>
        <message>
            <source>Delete line to right</source>
            <translation>Radera raden till höger</translation>
        </message>
        <message>
            <source>Delete current line</source>
            <translation>Radera aktuell rad</translation>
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
            <translation>Duplicera markeringen</translation>
        </message>
        <message>
            <source>Convert selection to lower case</source>
            <translation>Gör markeringen till gemener</translation>
        </message>
        <message>
            <source>Convert selection to upper case</source>
            <translation>Gör markeringen till versaler</translation>
        </message>
        <message>
            <source>Insert newline</source>
            <translation>Infoga radbrytning</translation>
        </message>
        <message>
            <source>Indent one level</source>
            <translation>Öka indraget en nivå</translation>
        </message>
        <message>
            <source>De-indent one level</source>
            <translation>Minska indraget en nivå</translation>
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
        <message>
            <source>%1 is also bound to: %2</source>
            <translation>%1 är också kopplad till: %2</translation>
        </message>
        <message>
            <source>Keys in bold colour are bound to more than one command; which one acts depends on where the focus is. Their tooltips name the other commands.</source>
            <translation>Tangenter i fet färg är kopplade till mer än ett kommando; vilket som utförs beror på var fokus är. Deras verktygstips nämner de andra kommandona.</translation>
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
        <message numerus="yes">
            <source>%n results</source>
            <translation>
                <numerusform>%n resultat</numerusform>
                <numerusform>%n resultat</numerusform>
            </translation>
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
        <name>FolderTreeDialog</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
        </message>
        <message>
            <source>Loading...</source>
            <translation>Läser in...</translation>
        </message>
        <message>
            <source>Loading - %1</source>
            <translation>Läser in - %1</translation>
        </message>
        <message>
            <source>The location has no folder yet.</source>
            <translation>Platsen har ingen mapp ännu.</translation>
        </message>
        <message>
            <source>The folder %1 does not exist.</source>
            <translation>Mappen %1 finns inte.</translation>
        </message>
        <message>
            <source>Accept</source>
            <translation>Godkänn</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
    <context>
        <name>TreeWidget_Custom</name>
        <message>
            <source>No locations</source>
            <translation>Inga platser</translation>
        </message>
        <message>
            <source>Group %1 has no locations to modify</source>
            <translation>Gruppen %1 har inga platser att ändra</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Lägg till grupp</translation>
        </message>
        <message>
            <source>Please write a group name</source>
            <translation>Skriv ett gruppnamn</translation>
        </message>
        <message>
            <source>Tarnelo holds at most %1 groups.</source>
            <translation>Tarnelo rymmer högst %1 grupper.</translation>
        </message>
        <message>
            <source>Remove a group to add another one.</source>
            <translation>Ta bort en grupp för att lägga till en annan.</translation>
        </message>
    </context>
    <context>
        <name>filterDialog</name>
        <message>
            <source>Testing dialog</source>
            <translation>Testdialog</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Namn</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>LÄGG TILL</translation>
        </message>
        <message>
            <source>ADD FROM FILE</source>
            <translation>LÄGG TILL FRÅN FIL</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>Select File</source>
            <translation>Välj fil</translation>
        </message>
        <message>
            <source>Delete filter</source>
            <translation>Ta bort filter</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this filter?</source>
            <translation>Vill du verkligen ta bort det här filtret?</translation>
        </message>
    </context>
    <context>
        <name>locationdialog</name>
        <message>
            <source>Add Location</source>
            <translation>Lägg till plats</translation>
        </message>
        <message>
            <source>Search Path</source>
            <translation>Sökväg</translation>
        </message>
        <message>
            <source>Click to browse search path</source>
            <translation>Klicka för att bläddra efter sökväg</translation>
        </message>
        <message>
            <source>Include Filter</source>
            <translation>Inkluderingsfilter</translation>
        </message>
        <message>
            <source>Modify filters</source>
            <translation>Ändra filter</translation>
        </message>
        <message>
            <source>Exclude Filter</source>
            <translation>Exkluderingsfilter</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allmänt</translation>
        </message>
        <message>
            <source>Exclude all binary files</source>
            <translation>Exkludera alla binärfiler</translation>
        </message>
        <message>
            <source>Scan files in sub-folders</source>
            <translation>Sök igenom filer i undermappar</translation>
        </message>
        <message>
            <source>Only filenames</source>
            <translation>Endast filnamn</translation>
        </message>
        <message>
            <source>Do not read more than</source>
            <translation>Läs inte mer än</translation>
        </message>
        <message>
            <source>4000</source>
            <translation>4000</translation>
        </message>
        <message>
            <source>bytes from each file</source>
            <translation>byte från varje fil</translation>
        </message>
        <message>
            <source>Include directories that has a starting dot</source>
            <translation>Ta med mappar vars namn börjar med en punkt</translation>
        </message>
        <message>
            <source>Include Dot Directory</source>
            <translation>Ta med punktmappar</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Klar</translation>
        </message>
        <message>
            <source>Setup Location</source>
            <translation>Ställ in plats</translation>
        </message>
        <message>
            <source>Excluding data</source>
            <translation>Exkluderade data</translation>
        </message>
        <message>
            <source>Select Exclude Folders</source>
            <translation>Välj mappar att exkludera</translation>
        </message>
    </context>
    <context>
        <name>page_groups</name>
        <message>
            <source>Form</source>
            <translation>Formulär</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Lägg till grupp</translation>
        </message>
        <message>
            <source>Add location</source>
            <translation>Lägg till plats</translation>
        </message>
        <message>
            <source>Add from file</source>
            <translation>Lägg till från fil</translation>
        </message>
        <message>
            <source>The file could not be read.</source>
            <translation>Filen kunde inte läsas.</translation>
        </message>
        <message>
            <source>Paths</source>
            <translation>Sökvägar</translation>
        </message>
        <message>
            <source>ADD GROUP</source>
            <translation>LÄGG TILL GRUPP</translation>
        </message>
        <message>
            <source>ADD LOCATION</source>
            <translation>LÄGG TILL PLATS</translation>
        </message>
        <message>
            <source>ADD FROM FILE</source>
            <translation>LÄGG TILL FRÅN FIL</translation>
        </message>
        <message>
            <source>PATHS</source>
            <translation>SÖKVÄGAR</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>Lägg till grupp</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Byt namn</translation>
        </message>
        <message>
            <source>Adjust Path</source>
            <translation>Justera sökväg</translation>
        </message>
        <message>
            <source>Add Location</source>
            <translation>Lägg till plats</translation>
        </message>
        <message>
            <source>Paste Location</source>
            <translation>Klistra in plats</translation>
        </message>
        <message>
            <source>Modify Locations</source>
            <translation>Ändra platser</translation>
        </message>
        <message>
            <source>Copy Location</source>
            <translation>Kopiera plats</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>Ändra objekt</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Ta bort</translation>
        </message>
        <message>
            <source>Copy Group</source>
            <translation>Kopiera grupp</translation>
        </message>
        <message>
            <source>Paste Group</source>
            <translation>Klistra in grupp</translation>
        </message>
        <message>
            <source>Select File</source>
            <translation>Välj fil</translation>
        </message>
        <message>
            <source>location</source>
            <translation>platsen</translation>
        </message>
        <message>
            <source>group</source>
            <translation>gruppen</translation>
        </message>
        <message>
            <source>Delete location</source>
            <translation>Ta bort plats</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Ta bort grupp</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this %1?</source>
            <translation>Vill du verkligen ta bort %1?</translation>
        </message>
    </context>
    <context>
        <name>pathDialog</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Namn</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Sökväg</translation>
        </message>
        <message>
            <source>NEW</source>
            <translation>NY</translation>
        </message>
        <message>
            <source>REMAP ID</source>
            <translation>BYT ID</translation>
        </message>
        <message>
            <source>REMAP PATH</source>
            <translation>BYT SÖKVÄG</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Adjust Paths - Multi</source>
            <translation>Justera sökvägar - flera</translation>
        </message>
        <message>
            <source>REMAP PATH ALL</source>
            <translation>BYT SÖKVÄG FÖR ALLA</translation>
        </message>
        <message>
            <source>Remaps this ID with another folder for all groups.</source>
            <translation>Byter mapp för detta ID i alla grupper.</translation>
        </message>
        <message>
            <source>Adjust Paths - Single</source>
            <translation>Justera sökvägar - en</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Välj</translation>
        </message>
        <message>
            <source>Remaps folders and ID to a new ID of your choice.</source>
            <translation>Byter mappar och ID till ett nytt ID som du väljer.</translation>
        </message>
        <message>
            <source>Change ID path</source>
            <translation>Ändra ID-sökväg</translation>
        </message>
        <message>
            <source>&apos;Groups&apos; with this path ID set clears the ID if the new folder doesn&apos;t match their folder path. Are you sure you want to continue?
From: 	&apos;%1&apos; 
To: 	&apos;%2&apos;</source>
            <translation>&apos;Grupper&apos; med detta sökvägs-ID förlorar sitt ID om den nya mappen inte stämmer med deras sökväg. Vill du verkligen fortsätta?
Från: 	&apos;%1&apos; 
Till: 	&apos;%2&apos;</translation>
        </message>
        <message>
            <source>Delete path ID</source>
            <translation>Ta bort sökvägs-ID</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this ID?</source>
            <translation>Vill du verkligen ta bort detta ID?</translation>
        </message>
        <message>
            <source>Invalid action</source>
            <translation>Ogiltig åtgärd</translation>
        </message>
        <message>
            <source>There was no &apos;Path&apos; set for this group when opening dialog.</source>
            <translation>Gruppen hade ingen &apos;Sökväg&apos; när dialogen öppnades.</translation>
        </message>
        <message>
            <source>No item selected</source>
            <translation>Inget objekt valt</translation>
        </message>
        <message>
            <source>No ID selected, please select the ID you want to remap to.</source>
            <translation>Inget ID valt, välj det ID du vill byta till.</translation>
        </message>
        <message>
            <source>Can&apos;t remap to the same path.</source>
            <translation>Kan inte byta till samma sökväg.</translation>
        </message>
        <message>
            <source>Please select another one</source>
            <translation>Välj en annan</translation>
        </message>
        <message>
            <source>Remap path</source>
            <translation>Byt sökväg</translation>
        </message>
        <message>
            <source>All the paths of the children below Group &apos;%1&apos; will be remapped to the new one. Are you sure?</source>
            <translation>Alla sökvägar under gruppen &apos;%1&apos; byts till den nya. Är du säker?</translation>
        </message>
        <message>
            <source>%1:	%2&apos;%3&apos;
%4:	%5&apos;%6&apos;</source>
            <translation>%1:	%2&apos;%3&apos;
%4:	%5&apos;%6&apos;</translation>
        </message>
        <message>
            <source>From</source>
            <translation>Från</translation>
        </message>
        <message>
            <source>To</source>
            <translation>Till</translation>
        </message>
        <message>
            <source>No &apos;Path&apos; selected, please select the path you want to remap</source>
            <translation>Ingen &apos;Sökväg&apos; vald, välj den sökväg du vill byta</translation>
        </message>
        <message>
            <source>All &apos;Groups&apos; using ID &apos;%1&apos; will change their paths for their &apos;Locations&apos; to the new one. This is a destructive action. Do you want to continue?</source>
            <translation>Alla &apos;Grupper&apos; som använder ID &apos;%1&apos; får nya sökvägar för sina &apos;Platser&apos;. Detta kan inte ångras. Vill du fortsätta?</translation>
        </message>
        <message>
            <source>%1:&apos;%2&apos;
%3:&apos;%4&apos;</source>
            <translation>%1:&apos;%2&apos;
%3:&apos;%4&apos;</translation>
        </message>
        <message>
            <source>Old Path</source>
            <translation>Gammal sökväg</translation>
        </message>
        <message>
            <source>New Path</source>
            <translation>Ny sökväg</translation>
        </message>
    </context>
    <context>
        <name>selectgroupdialog</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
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
    <context>
        <name>UserFileWrite</name>
        <message>
            <source>No copy of its old content could be kept, so it was left as it was.</source>
            <translation>Ingen kopia av dess gamla innehåll kunde sparas, så den lämnades som den var.</translation>
        </message>
        <message>
            <source>Its old content could not be put back; it is kept in %1.</source>
            <translation>Dess gamla innehåll kunde inte återställas; det finns kvar i %1.</translation>
        </message>
        <message>
            <source>It is not a regular file.</source>
            <translation>Den är inte en vanlig fil.</translation>
        </message>
        <message>
            <source>It is append-only: it can only be added to, so it was left as it was.</source>
            <translation>Den är endast för tillägg (append-only): den kan bara byggas på, så den lämnades som den var.</translation>
        </message>
    </context>
    <context>
        <name>InterruptedSavesNotice</name>
        <message>
            <source>Restore failed</source>
            <translation>Återställningen misslyckades</translation>
        </message>
        <message>
            <source>The old content could not be put back into these files; it stays kept for the next start.</source>
            <translation>Det gamla innehållet kunde inte läggas tillbaka i dessa filer; det sparas till nästa start.</translation>
        </message>
        <message>
            <source>The old content was not put back into these files.</source>
            <translation>Det gamla innehållet lades inte tillbaka i dessa filer.</translation>
        </message>
        <message>
            <source>%1
Saved since, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
Sparad sedan dess, så den lämnas som den är. Dess gamla innehåll finns kvar i:
%2</translation>
        </message>
        <message>
            <source>%1
What it holds could not be checked, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
Vad den innehåller kunde inte kontrolleras, så den lämnas som den är. Dess gamla innehåll finns kvar i:
%2</translation>
        </message>
        <message>
            <source>%1
Changed since, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
Ändrad sedan dess, så den lämnas som den är. Dess gamla innehåll finns kvar i:
%2</translation>
        </message>
        <message>
            <source>%1
It may hold part new and part old text. Its old content is kept in:
%2</source>
            <translation>%1
Den kan innehålla delvis ny och delvis gammal text. Dess gamla innehåll finns kvar i:
%2</translation>
        </message>
        <message>
            <source>Interrupted saves</source>
            <translation>Avbrutna sparningar</translation>
        </message>
        <message>
            <source>The program ended while it wrote these files. Their old content was kept.</source>
            <translation>Programmet avslutades medan det skrev dessa filer. Deras gamla innehåll sparades.</translation>
        </message>
        <message>
            <source>Discard Copies leaves the files as they are and removes the copies. Later asks again at the next start.</source>
            <translation>Kasta kopior lämnar filerna som de är och tar bort kopiorna. Senare frågar igen vid nästa start.</translation>
        </message>
        <message>
            <source>Restore puts the old content back into each file that may hold part new and part old text; the copies of the others stay for the next start.</source>
            <translation>Återställ lägger tillbaka det gamla innehållet i varje fil som kan innehålla delvis ny och delvis gammal text; kopiorna av de andra finns kvar till nästa start.</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>Återställ</translation>
        </message>
        <message>
            <source>Discard Copies</source>
            <translation>Kasta kopior</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Senare</translation>
        </message>
    </context>
    <context>
        <name>SaveJournal</name>
        <message>
            <source>Another window is writing it.</source>
            <translation>Ett annat fönster skriver den.</translation>
        </message>
        <message>
            <source>It was changed since the save was cut off, so it was left as it is.</source>
            <translation>Den har ändrats sedan sparningen avbröts, så den lämnades som den är.</translation>
        </message>
        <message>
            <source>It was saved since the save was cut off, so it was left as it is.</source>
            <translation>Den har sparats sedan sparningen avbröts, så den lämnades som den är.</translation>
        </message>
        <message>
            <source>What it holds could not be checked, so it was left as it is.</source>
            <translation>Vad den innehåller kunde inte kontrolleras, så den lämnades som den är.</translation>
        </message>
        <message>
            <source>Its save record was ended elsewhere, so it was left as it is.</source>
            <translation>Dess sparpost avslutades någon annanstans, så den lämnades som den är.</translation>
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
            <source>Edit Group...</source>
            <translation>Redigera grupp...</translation>
        </message>
        <message>
            <source>Edit Groups...</source>
            <translation>Redigera grupper...</translation>
        </message>
        <message>
            <source>Find Installed</source>
            <translation>Hitta installerade</translation>
        </message>
        <message>
            <source>Edit Editors...</source>
            <translation>Redigera redigerare...</translation>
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
        <message>
            <source>%1 could not be started.</source>
            <translation>%1 kunde inte startas.</translation>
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
        <message>
            <source>Tarnelo holds at most %1 groups.</source>
            <translation>Tarnelo rymmer högst %1 grupper.</translation>
        </message>
        <message>
            <source>Remove a group to add another one.</source>
            <translation>Ta bort en grupp för att lägga till en annan.</translation>
        </message>
    </context>
    <context>
        <name>Manual</name>
        <message>
            <source>The manual %1 was not found.</source>
            <translation>Handboken %1 hittades inte.</translation>
        </message>
        <message>
            <source>No program could open the manual %1.</source>
            <translation>Inget program kunde öppna handboken %1.</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hjälp</translation>
        </message>
    </context>
    <context>
        <name>FilterPresets</name>
        <message>
            <source>Source code</source>
            <translation>Källkod</translation>
        </message>
        <message>
            <source>Project files</source>
            <translation>Projektfiler</translation>
        </message>
        <message>
            <source>Script files</source>
            <translation>Skriptfiler</translation>
        </message>
        <message>
            <source>Resource files</source>
            <translation>Resursfiler</translation>
        </message>
        <message>
            <source>Text files</source>
            <translation>Textfiler</translation>
        </message>
        <message>
            <source>Web files</source>
            <translation>Webbfiler</translation>
        </message>
    </context>
</TS>
