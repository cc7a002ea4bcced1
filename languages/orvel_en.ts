<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
    <context>
        <name>AboutDialog</name>
        <message>
            <source>Built with Qt, QScintilla, zstd, snappy and libzip. Thanks to everyone who makes them.</source>
            <translation>Built with Qt, QScintilla, zstd, snappy and libzip. Thanks to everyone who makes them.</translation>
        </message>
        <message>
            <source>Home Page</source>
            <translation>Home Page</translation>
        </message>
        <message>
            <source>Third party license</source>
            <translation>Third party license</translation>
        </message>
        <message>
            <source>Authors:
%1</source>
            <translation>Authors:
%1</translation>
        </message>
        <message>
            <source>Copyright (C) 2026 %1.
All rights reserved.</source>
            <translation>Copyright (C) 2026 %1.
All rights reserved.</translation>
        </message>
    </context>
    <context>
        <name>FindApplicationsDialog</name>
        <message>
            <source>Choose External Editors</source>
            <translation>Choose External Editors</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>No known editor was found.</source>
            <translation>No known editor was found.</translation>
        </message>
        <message>
            <source>Looked for their desktop files in:</source>
            <translation>Looked for their desktop files in:</translation>
        </message>
        <message>
            <source>and for their programs in the folders of PATH:</source>
            <translation>and for their programs in the folders of PATH:</translation>
        </message>
    </context>
    <context>
        <name>FindReplaceWidget</name>
        <message>
            <source>Find</source>
            <translation>Find</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Replace</translation>
        </message>
        <message>
            <source>All</source>
            <translation>All</translation>
        </message>
    </context>
    <context>
        <name>LaunchFailure</name>
        <message>
            <source>Start program</source>
            <translation>Start program</translation>
        </message>
    </context>
    <context>
        <name>MultiReplace</name>
        <message>
            <source>Source</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Skip</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Replace</translation>
        </message>
        <message>
            <source>All</source>
            <translation>All</translation>
        </message>
        <message>
            <source>Abort</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>Show source</source>
            <translation>Show source</translation>
        </message>
        <message>
            <source>Skip and go to next</source>
            <translation>Skip and go to next</translation>
        </message>
        <message>
            <source>Replace and go to next</source>
            <translation>Replace and go to next</translation>
        </message>
        <message>
            <source>Replace all</source>
            <translation>Replace all</translation>
        </message>
        <message>
            <source>End current step replace</source>
            <translation>End current step replace</translation>
        </message>
        <message>
            <source>Focused Replace</source>
            <translation>Focused Replace</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Operation not supported</source>
            <translation>Operation not supported</translation>
        </message>
        <message>
            <source>Clear line</source>
            <translation>Clear line</translation>
        </message>
        <message>
            <source>Clear the lines of the hits instead (%1)</source>
            <translation>Clear the lines of the hits instead (%1)</translation>
        </message>
        <message>
            <source>Replace the hits instead of clearing their lines (%1)</source>
            <translation>Replace the hits instead of clearing their lines (%1)</translation>
        </message>
        <message>
            <source>Replace hit</source>
            <translation>Replace hit</translation>
        </message>
        <message>
            <source>End step replace</source>
            <translation>End step replace</translation>
        </message>
        <message>
            <source>Next file will be skipped</source>
            <translation>Next file will be skipped</translation>
        </message>
        <message>
            <source>File doesnt exist</source>
            <translation>File doesnt exist</translation>
        </message>
        <message>
            <source>Write protected</source>
            <translation>Write protected</translation>
        </message>
        <message>
            <source>File too large</source>
            <translation>File too large</translation>
        </message>
        <message>
            <source>larger than %1 MB</source>
            <translation>larger than %1 MB</translation>
        </message>
        <message>
            <source>File not changed</source>
            <translation>File not changed</translation>
        </message>
        <message>
            <source>File could not be read</source>
            <translation>File could not be read</translation>
        </message>
        <message>
            <source>File changed on disk</source>
            <translation>File changed on disk</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Save failed</translation>
        </message>
        <message>
            <source>Permission denied</source>
            <translation>Permission denied</translation>
        </message>
        <message>
            <source>Not every file was changed</source>
            <translation>Not every file was changed</translation>
        </message>
        <message>
            <source>These files were left as they are on disk:</source>
            <translation>These files were left as they are on disk:</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>and %1 more</translation>
        </message>
        <message>
            <source>Changed since the search, hits skipped</source>
            <translation>Changed since the search, hits skipped</translation>
        </message>
        <message>
            <source>Replaced %1 Skipped %2 results</source>
            <translation>Replaced %1 Skipped %2 results</translation>
        </message>
        <message>
            <source>Write the replacements made in this file?</source>
            <translation>Write the replacements made in this file?</translation>
        </message>
        <message>
            <source>Write</source>
            <translation>Write</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Discard</translation>
        </message>
    </context>
    <context>
        <name>ProgramLauncher</name>
        <message>
            <source>The program opener ended with status %1.</source>
            <translation>The program opener ended with status %1.</translation>
        </message>
        <message>
            <source>The program opener %1 could not be started: %2</source>
            <translation>The program opener %1 could not be started: %2</translation>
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
            <translation>File is going to be reloaded by the current operation.
Do you want to reload the file and lose the changes made in Tarnelo?</translation>
        </message>
        <message>
            <source>Overwrite</source>
            <translation>Overwrite</translation>
        </message>
        <message>
            <source>You are about to overwrite a newer version on disc.
Do you want to overwrite with the changes made in Tarnelo?</source>
            <translation>You are about to overwrite a newer version on disc.
Do you want to overwrite with the changes made in Tarnelo?</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>No free space, please free up more space or define more filters and try again</source>
            <translation>No free space, please free up more space or define more filters and try again</translation>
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
            <translation>Save</translation>
        </message>
        <message>
            <source>Save All</source>
            <translation>Save All</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>&amp;Yes</source>
            <translation>&amp;Yes</translation>
        </message>
        <message>
            <source>Yes to &amp;All</source>
            <translation>Yes to &amp;All</translation>
        </message>
        <message>
            <source>&amp;No</source>
            <translation>&amp;No</translation>
        </message>
        <message>
            <source>N&amp;o to All</source>
            <translation>N&amp;o to All</translation>
        </message>
        <message>
            <source>Abort</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Ignore</source>
            <translation>Ignore</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Discard</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Apply</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>Restore Defaults</source>
            <translation>Restore Defaults</translation>
        </message>
    </context>
    <context>
        <name>QWidget</name>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Please type a group name</source>
            <translation>Please type a group name</translation>
        </message>
        <message>
            <source>Rescan every %1 days</source>
            <translation>Rescan every %1 days</translation>
        </message>
        <message>
            <source>Manual rescan</source>
            <translation>Manual rescan</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>Select All</translation>
        </message>
        <message>
            <source>Goto file location...</source>
            <translation>Goto file location...</translation>
        </message>
        <message>
            <source>Search For</source>
            <translation>Search For</translation>
        </message>
        <message>
            <source>Search For In New Tab</source>
            <translation>Search For In New Tab</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>Cut</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Search For in New Tab</source>
            <translation>Search For in New Tab</translation>
        </message>
        <message>
            <source>Open With Default Program</source>
            <translation>Open With Default Program</translation>
        </message>
        <message>
            <source>Open Containing Folder...</source>
            <translation>Open Containing Folder...</translation>
        </message>
        <message>
            <source>Add Bookmark</source>
            <translation>Add Bookmark</translation>
        </message>
        <message>
            <source>Edit File</source>
            <translation>Edit File</translation>
        </message>
        <message>
            <source>Find Next</source>
            <translation>Find Next</translation>
        </message>
        <message>
            <source>Find Previous</source>
            <translation>Find Previous</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Close this</source>
            <translation>Close this</translation>
        </message>
        <message>
            <source>Close others</source>
            <translation>Close others</translation>
        </message>
        <message>
            <source>Close All to the left</source>
            <translation>Close All to the left</translation>
        </message>
        <message>
            <source>Close All to the right</source>
            <translation>Close All to the right</translation>
        </message>
        <message>
            <source>Reopen last closed tab</source>
            <translation>Reopen last closed tab</translation>
        </message>
    </context>
    <context>
        <name>SearchResults</name>
        <message>
            <source>Search for</source>
            <translation>Search for</translation>
        </message>
        <message>
            <source>Search for in New Tab</source>
            <translation>Search for in New Tab</translation>
        </message>
        <message>
            <source>Export filenames to clipboard</source>
            <translation>Export filenames to clipboard</translation>
        </message>
        <message>
            <source>Nothing was copied: the index is being scanned or loaded.</source>
            <translation>Nothing was copied: the index is being scanned or loaded.</translation>
        </message>
        <message>
            <source>Export the file names again when the scan has ended.</source>
            <translation>Export the file names again when the scan has ended.</translation>
        </message>
    </context>
    <context>
        <name>SearchTab</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>Enter text here...</source>
            <translation>Enter text here...</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>Press enter to see all results</source>
            <translation>Press enter to see all results</translation>
        </message>
        <message>
            <source>Editing refused</source>
            <translation>Editing refused</translation>
        </message>
        <message>
            <source>The file name cannot be written back unchanged.</source>
            <translation>The file name cannot be written back unchanged.</translation>
        </message>
        <message>
            <source>File doesnt exist</source>
            <translation>File doesnt exist</translation>
        </message>
        <message>
            <source>The document inside Tarnelo seems to have been removed from disc</source>
            <translation>The document inside Tarnelo seems to have been removed from disc</translation>
        </message>
        <message>
            <source>Write protected</source>
            <translation>Write protected</translation>
        </message>
        <message>
            <source>Please unlock and save again to not lose any data</source>
            <translation>Please unlock and save again to not lose any data</translation>
        </message>
        <message>
            <source>Cannot open file</source>
            <translation>Cannot open file</translation>
        </message>
        <message>
            <source>The file could not be opened for editing.</source>
            <translation>The file could not be opened for editing.</translation>
        </message>
        <message>
            <source>Go To Line</source>
            <translation>Go To Line</translation>
        </message>
        <message>
            <source>Line(1 - %1)</source>
            <translation>Line(1 - %1)</translation>
        </message>
        <message>
            <source>No Groups specified, please set active groups and search again</source>
            <translation>No Groups specified, please set active groups and search again</translation>
        </message>
    </context>
    <context>
        <name>SearchTextInput</name>
        <message>
            <source>searchhint</source>
            <translation>Every word you type must appear on the line; the line may hold them in any order.
A word starting with - must not appear on the line.
Words in "quotes" are found as one phrase.
A word with a capital letter matches its exact case when case sensitivity is Auto.
Enter shows all results when the list was cut short.</translation>
        </message>
    </context>
    <context>
        <name>SettingsDialog</name>
        <message>
            <source>Editor program not found</source>
            <translation>Editor program not found</translation>
        </message>
        <message>
            <source>The program of these editors was not found. Remove them from the settings?</source>
            <translation>The program of these editors was not found. Remove them from the settings?</translation>
        </message>
        <message>
            <source>SettingsNew</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Scanning</source>
            <translation>Scanning</translation>
        </message>
        <message>
            <source>Please wait...</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>The settings could not be saved.</source>
            <translation>The settings could not be saved.</translation>
        </message>
        <message>
            <source>Check that the folder %1 can be written.</source>
            <translation>Check that the folder %1 can be written.</translation>
        </message>
    </context>
    <context>
        <name>Settings_Registry</name>
        <message>
            <source>the configuration folder is unknown</source>
            <translation>the configuration folder is unknown</translation>
        </message>
    </context>
    <context>
        <name>Settings_Style</name>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>No styles found within '%1' reinstall Tarnelo version 0.9.0 or higher</source>
            <translation>No styles found within '%1' reinstall Tarnelo version 0.9.0 or higher</translation>
        </message>
        <message>
            <source>The style files could not be installed in '%1': %2 cannot be written (%3). The window is shown without styles until the folder can be written.</source>
            <translation>The style files could not be installed in '%1': %2 cannot be written (%3). The window is shown without styles until the folder can be written.</translation>
        </message>
    </context>
    <context>
        <name>SourceDocument2</name>
        <message>
            <source>Editing refused</source>
            <translation>Editing refused</translation>
        </message>
        <message>
            <source>This file cannot be edited without damaging it.</source>
            <translation>This file cannot be edited without damaging it.</translation>
        </message>
        <message>
            <source>Save refused</source>
            <translation>Save refused</translation>
        </message>
        <message>
            <source>This file cannot be saved without damaging it.</source>
            <translation>This file cannot be saved without damaging it.</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Save failed</translation>
        </message>
        <message>
            <source>The file could not be written and your edits are kept.</source>
            <translation>The file could not be written and your edits are kept.</translation>
        </message>
    </context>
    <context>
        <name>Source_FileInformation</name>
        <message>
            <source>File is readonly</source>
            <translation>File is readonly</translation>
        </message>
        <message>
            <source>Save file</source>
            <translation>Save file</translation>
        </message>
        <message>
            <source>Reload file</source>
            <translation>Reload file</translation>
        </message>
        <message>
            <source>Edit file</source>
            <translation>Edit file</translation>
        </message>
    </context>
    <context>
        <name>TabWidget_Custom</name>
        <message>
            <source>New tab</source>
            <translation>New tab</translation>
        </message>
        <message>
            <source>Close tab</source>
            <translation>Close tab</translation>
        </message>
    </context>
    <context>
        <name>TreeWidgetDialog</name>
        <message>
            <source>Command line arguments</source>
            <translation>Command line arguments</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>Nothing to replace</source>
            <translation>Nothing to replace</translation>
        </message>
        <message>
            <source>Every file of the results is still write-protected.</source>
            <translation>Every file of the results is still write-protected.</translation>
        </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>Focused replace</source>
        <translation>Focused replace</translation>
    </message>
    <message>
        <source>About Tarnelo...</source>
        <translation>About Tarnelo...</translation>
    </message>
        <message>
            <source>You haven't scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</source>
            <translation>You haven't scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</translation>
        </message>
        <message>
            <source>WorkWindow</source>
            <translation>Tarnelo</translation>
        </message>
        <message>
            <source>Commands</source>
            <translation>Commands</translation>
        </message>
        <message>
            <source>Bookmarks</source>
            <translation>Bookmarks</translation>
        </message>
        <message>
            <source>Tab 1</source>
            <translation>Tab 1</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>&amp;Tools</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;View</translation>
        </message>
        <message>
            <source>D&amp;ata</source>
            <translation>D&amp;ata</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>Switches the group on or off for this tab&apos;s searches</source>
            <translation>Switches the group on or off for this tab&apos;s searches</translation>
        </message>
        <message>
            <source>New Tab</source>
            <translation>New Tab</translation>
        </message>
        <message>
            <source>Add new search tab</source>
            <translation>Add new search tab</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Close Tab</source>
            <translation>Close Tab</translation>
        </message>
        <message>
            <source>Close current search tab</source>
            <translation>Close current search tab</translation>
        </message>
        <message>
            <source>Ctrl+W</source>
            <translation>Ctrl+W</translation>
        </message>
        <message>
            <source>Close All Tabs</source>
            <translation>Close All Tabs</translation>
        </message>
        <message>
            <source>Close All Tabs that exist at the moment</source>
            <translation>Close All Tabs that exist at the moment</translation>
        </message>
        <message>
            <source>Ctrl+Alt+W</source>
            <translation>Ctrl+Alt+W</translation>
        </message>
        <message>
            <source>Reopen Last Tab</source>
            <translation>Reopen Last Tab</translation>
        </message>
        <message>
            <source>Ctrl+Shift+Y</source>
            <translation>Ctrl+Shift+Y</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Exit application</source>
            <translation>Exit application</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Export filenames to clipboard</source>
            <translation>Export filenames to clipboard</translation>
        </message>
        <message>
            <source>Export filenames to clipboard this is based on your current search</source>
            <translation>Export filenames to clipboard this is based on your current search</translation>
        </message>
        <message>
            <source>Previous Result</source>
            <translation>Previous Result</translation>
        </message>
        <message>
            <source>Shift+F4</source>
            <translation>Shift+F4</translation>
        </message>
        <message>
            <source>Next Result</source>
            <translation>Next Result</translation>
        </message>
        <message>
            <source>F4</source>
            <translation>F4</translation>
        </message>
        <message>
            <source>Skip tabs</source>
            <translation>Skip tabs</translation>
        </message>
        <message>
            <source>Only filenames</source>
            <translation>Only filenames</translation>
        </message>
        <message>
            <source>Index update running</source>
            <translation>Index update running</translation>
        </message>
        <message>
            <source>Start the focused replace again once the index update has ended.</source>
            <translation>Start the focused replace again once the index update has ended.</translation>
        </message>
        <message>
            <source>Search running</source>
            <translation>Search running</translation>
        </message>
        <message>
            <source>Start the focused replace again once the search has ended.</source>
            <translation>Start the focused replace again once the search has ended.</translation>
        </message>
        <message>
            <source>Files left out</source>
            <translation>Files left out</translation>
        </message>
        <message>
            <source>These file names cannot be written back unchanged; their hits are left out.</source>
            <translation>These file names cannot be written back unchanged; their hits are left out.</translation>
        </message>
        <message>
            <source>These files no longer exist; their hits are left out.</source>
            <translation>These files no longer exist; their hits are left out.</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>and %1 more</translation>
        </message>
        <message>
            <source>Rescan</source>
            <translation>Rescan</translation>
        </message>
        <message>
            <source>Ctrl+R</source>
            <translation>Ctrl+R</translation>
        </message>
        <message>
            <source>Abort scan</source>
            <translation>Abort scan</translation>
        </message>
        <message>
            <source>Abort load</source>
            <translation>Abort load</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>Loading program...</source>
            <translation>Loading program...</translation>
        </message>
        <message>
            <source>%1 could not be read whole. The program started with what was read; the file is kept as %2.</source>
            <translation>%1 could not be read whole. The program started with what was read; the file is kept as %2.</translation>
        </message>
        <message>
            <source>The settings could not be saved.</source>
            <translation>The settings could not be saved.</translation>
        </message>
        <message>
            <source>The changes stay in this window and are saved again with the next change or when it closes.</source>
            <translation>The changes stay in this window and are saved again with the next change or when it closes.</translation>
        </message>
        <message>
            <source>Close anyway, losing the changes to the settings, or cancel and keep the window open?</source>
            <translation>Close anyway, losing the changes to the settings, or cancel and keep the window open?</translation>
        </message>
        <message>
            <source>Scripts</source>
            <translation>Scripts</translation>
        </message>
        <message>
            <source>A script&apos;s request, held back until now, could not be carried out.</source>
            <translation>A script&apos;s request, held back until now, could not be carried out.</translation>
        </message>
        <message>
            <source>State file</source>
            <translation>State file</translation>
        </message>
        <message>
            <source>The index could not be saved to the state file in %1.</source>
            <translation>The index could not be saved to the state file in %1.</translation>
        </message>
        <message>
            <source>The next start reads every file again. Check that the folder can be written and that the disk has room.</source>
            <translation>The next start reads every file again. Check that the folder can be written and that the disk has room.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>&amp;Debug</source>
            <translation>&amp;Debug</translation>
        </message>
        <message>
            <source>Reload</source>
            <translation>Reload</translation>
        </message>
        <message>
            <source>Casesensitivity Auto</source>
            <translation>Casesensitivity Auto</translation>
        </message>
        <message>
            <source>Casesensitivity On</source>
            <translation>Casesensitivity On</translation>
        </message>
        <message>
            <source>Casesensitivity Off</source>
            <translation>Casesensitivity Off</translation>
        </message>
        <message>
            <source>Exclude filename from search</source>
            <translation>Exclude filename from search</translation>
        </message>
        <message>
            <source>Scanning...</source>
            <translation>Scanning...</translation>
        </message>
        <message>
            <source>files added.</source>
            <translation>files added.</translation>
        </message>
        <message>
            <source>Loading...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>files loaded.</source>
            <translation>files loaded.</translation>
        </message>
        <message>
            <source>File scan was aborted.</source>
            <translation>File scan was aborted.</translation>
        </message>
        <message>
            <source>No files were found in %1.</source>
            <translation>No files were found in %1.</translation>
        </message>
        <message>
            <source>Cancelled!</source>
            <translation>Cancelled!</translation>
        </message>
        <message>
            <source>Cleared!</source>
            <translation>Cleared!</translation>
        </message>
        <message>
            <source>Tab </source>
            <translation>Tab </translation>
        </message>
        <message>
            <source>Unsaved changes</source>
            <translation>Unsaved changes</translation>
        </message>
        <message>
            <source>%1 has changes that are not saved.</source>
            <translation>%1 has changes that are not saved.</translation>
        </message>
        <message>
            <source>Do you want to save them?</source>
            <translation>Do you want to save them?</translation>
        </message>
        <message>
            <source>Press Yes to choose checkout program</source>
            <translation>Press Yes to choose checkout program</translation>
        </message>
        <message>
            <source>
Press No to open %1 &amp; ignore %2 file(s)</source>
            <translation>
Press No to open %1 &amp; ignore %2 file(s)</translation>
        </message>
        <message>
            <source>
Press No to go back</source>
            <translation>
Press No to go back</translation>
        </message>
        <message>
            <source>Attention - %1 file(s) is readonly</source>
            <translation>Attention - %1 file(s) is readonly</translation>
        </message>
        <message>
            <source>Checkout program not chosen</source>
            <translation>Checkout program not chosen</translation>
        </message>
        <message>
            <source>Multi Action</source>
            <translation>Multi Action</translation>
        </message>
        <message>
            <source>File(s) arent writable</source>
            <translation>File(s) arent writable</translation>
        </message>
        <message>
            <source>Attention</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>Search for results within the file(s) to continue</source>
            <translation>Search for results within the file(s) to continue</translation>
        </message>
        <message>
            <source>Style Settings...</source>
            <translation>Style Settings...</translation>
        </message>
        <message>
            <source>Import Settings...</source>
            <translation>Import Settings...</translation>
        </message>
        <message>
            <source>Save Settings...</source>
            <translation>Save Settings...</translation>
        </message>
        <message>
            <source>F1</source>
            <translation>F1</translation>
        </message>
        <message>
            <source>Introduction</source>
            <translation>Introduction</translation>
        </message>
        <message>
            <source>How To</source>
            <translation>How To</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>Filters</translation>
        </message>
        <message>
            <source>Paths</source>
            <translation>Paths</translation>
        </message>
        <message>
            <source>Import settings from '%1'. Elements that will be loaded.%2

Do you want to continue?</source>
            <translation>Import settings from '%1'. Elements that will be loaded.%2

Do you want to continue?</translation>
        </message>
        <message>
            <source>Import Settings</source>
            <translation>Import Settings</translation>
        </message>
        <message>
            <source>%1 could not be read as Tarnelo settings. Nothing was imported.</source>
            <translation>%1 could not be read as Tarnelo settings. Nothing was imported.</translation>
        </message>
        <message>
            <source>Save File</source>
            <translation>Save File</translation>
        </message>
        <message>
            <source>Save Settings</source>
            <translation>Save Settings</translation>
        </message>
        <message>
            <source>The settings could not be saved to %1.</source>
            <translation>The settings could not be saved to %1.</translation>
        </message>
        <message>
            <source>No program could open %1.</source>
            <translation>No program could open %1.</translation>
        </message>
        <message>
            <source>The folder of %1 could not be shown.</source>
            <translation>The folder of %1 could not be shown.</translation>
        </message>
        <message>
            <source>No program could open the manual %1.</source>
            <translation>No program could open the manual %1.</translation>
        </message>
    </context>
    <context>
        <name>bookmarkwidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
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
            <translation>TextLabel</translation>
        </message>
        <message>
            <source>Please type wanted filename here...</source>
            <translation>Please type wanted filename here...</translation>
        </message>
    </context>
    <context>
        <name>multiactiondialog</name>
        <message>
            <source>The checkout program %1 could not be started.</source>
            <translation>The checkout program %1 could not be started.</translation>
        </message>
        <message>
            <source>Checkout</source>
            <translation>Checkout</translation>
        </message>
        <message>
            <source>Reload</source>
            <translation>Reload</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>page_external</name>
        <message>
            <source>Executable</source>
            <translation>Executable</translation>
        </message>
        <message>
            <source>Command line arguments</source>
            <translation>Command line arguments</translation>
        </message>
        <message>
            <source>Checkout</source>
            <translation>Checkout</translation>
        </message>
        <message>
            <source>Checkout tooltip</source>
            <translation>Checkout program: the focused replace runs it on write-protected files</translation>
        </message>
        <message>
            <source>Tip: Use %FILE% for current file, and %LINE% for current line number.</source>
            <translation>Tip: Use %FILE% for current file, and %LINE% for current line number.</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>FIND INSTALLED</source>
            <translation>FIND INSTALLED</translation>
        </message>
        <message>
            <source>Add Editor</source>
            <translation>Add Editor</translation>
        </message>
        <message>
            <source>Remove Editor</source>
            <translation>Remove Editor</translation>
        </message>
        <message>
            <source>Select Executable...</source>
            <translation>Select Executable...</translation>
        </message>
        <message>
            <source>Select Icon...</source>
            <translation>Select Icon...</translation>
        </message>
        <message>
            <source>Arguments...</source>
            <translation>Arguments...</translation>
        </message>
        <message>
            <source>Select executable</source>
            <translation>Select executable</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>All files (*)</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Select</translation>
        </message>
        <message>
            <source>Select Icon</source>
            <translation>Select Icon</translation>
        </message>
        <message>
            <source>Icons (*.png *.svg *.svgz *.xpm *.ico *.desktop);;All files (*)</source>
            <translation>Icons (*.png *.svg *.svgz *.xpm *.ico *.desktop);;All files (*)</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Default</translation>
        </message>
        <message>
            <source>Args</source>
            <translation>Args</translation>
        </message>
        <message>
            <source>Delete editor</source>
            <translation>Delete editor</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this editor?</source>
            <translation>Are you sure you want to delete this editor?</translation>
        </message>
        <message>
            <source>F2 edits the selected program&apos;s arguments, Shift+F2 opens all of them.</source>
            <translation>F2 edits the selected program&apos;s arguments, Shift+F2 opens all of them.</translation>
        </message>
    </context>
    <context>
        <name>page_settings</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>UI</source>
            <translation>UI</translation>
        </message>
        <message>
            <source>Group search results by file</source>
            <translation>Group search results by file</translation>
        </message>
        <message>
            <source>Save tabs on close</source>
            <translation>Save tabs on close</translation>
        </message>
        <message>
            <source>Close tab on middle mouse button</source>
            <translation>Close tab on middle mouse button</translation>
        </message>
        <message>
            <source>All folder content added to the active group(s) will be monitored for changes</source>
            <translation>All folder content added to the active group(s) will be monitored for changes</translation>
        </message>
        <message>
            <source>Monitor group folders</source>
            <translation>Monitor group folders</translation>
        </message>
        <message>
            <source>Notify when active file is modified</source>
            <translation>Notify when active file is modified</translation>
        </message>
        <message>
            <source>Source gets focus after file hit selection</source>
            <translation>Source gets focus after file hit selection</translation>
        </message>
        <message>
            <source>Show bookmarks</source>
            <translation>Show bookmarks</translation>
        </message>
        <message>
            <source>Developer</source>
            <translation>Developer</translation>
        </message>
        <message>
            <source>Enable Developer Mode</source>
            <translation>Enable Developer Mode</translation>
        </message>
        <message>
            <source>Rescan Interval</source>
            <translation>Rescan Interval</translation>
        </message>
        <message>
            <source>Cache State (experimental)</source>
            <translation>Cache State (experimental)</translation>
        </message>
        <message>
            <source>Cache loaded state to disk, speeds up program start</source>
            <translation>Cache loaded state to disk, speeds up program start</translation>
        </message>
        <message>
            <source>Cache state to disk</source>
            <translation>Cache state to disk</translation>
        </message>
        <message>
            <source>Folder to save state to</source>
            <translation>Folder to save state to</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Editor</source>
            <translation>Editor</translation>
        </message>
        <message>
            <source>Folding</source>
            <translation>Folding</translation>
        </message>
        <message>
            <source>Autocomplete</source>
            <translation>Autocomplete</translation>
        </message>
        <message>
            <source>Show indentation</source>
            <translation>Show indentation</translation>
        </message>
        <message>
            <source>Show End of Line</source>
            <translation>Show End of Line</translation>
        </message>
        <message>
            <source>Path Separators</source>
            <translation>Path Separators</translation>
        </message>
        <message>
            <source>Unix style (path/to/file)</source>
            <translation>Unix style (path/to/file)</translation>
        </message>
        <message>
            <source>Windows style (path\to\file)</source>
            <translation>Windows style (path\to\file)</translation>
        </message>
        <message>
            <source>Languages</source>
            <translation>Languages</translation>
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
            <translation>Select cache folder</translation>
        </message>
    </context>
    <context>
        <name>page_shortcuts</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>Shortcut</source>
            <translation>Shortcut</translation>
        </message>
        <message>
            <source>Binding</source>
            <translation>Binding</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Editing</source>
            <translation>Editing</translation>
        </message>
        <message>
            <source>Next result</source>
            <translation>Next result</translation>
        </message>
        <message>
            <source>Prev result</source>
            <translation>Prev result</translation>
        </message>
        <message>
            <source>Go to search</source>
            <translation>Go to search</translation>
        </message>
        <message>
            <source>New tab</source>
            <translation>New tab</translation>
        </message>
        <message>
            <source>Close tab</source>
            <translation>Close tab</translation>
        </message>
        <message>
            <source>Close all tabs</source>
            <translation>Close all tabs</translation>
        </message>
        <message>
            <source>Reopen last tab</source>
            <translation>Reopen last tab</translation>
        </message>
        <message>
            <source>Rescan all files</source>
            <translation>Rescan all files</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>Open settings</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Search in current tab</source>
            <translation>Search in current tab</translation>
        </message>
        <message>
            <source>Search in new tab</source>
            <translation>Search in new tab</translation>
        </message>
        <message>
            <source>Open default</source>
            <translation>Open default</translation>
        </message>
        <message>
            <source>Open file location</source>
            <translation>Open file location</translation>
        </message>
        <message>
            <source>Add bookmark</source>
            <translation>Add bookmark</translation>
        </message>
        <message>
            <source>Start edit</source>
            <translation>Start edit</translation>
        </message>
        <message>
            <source>Reload single file</source>
            <translation>Reload single file</translation>
        </message>
        <message>
            <source>Find next start</source>
            <translation>Find next start</translation>
        </message>
        <message>
            <source>Find next</source>
            <translation>Find next</translation>
        </message>
        <message>
            <source>Find previous</source>
            <translation>Find previous</translation>
        </message>
        <message>
            <source>Show find replace</source>
            <translation>Show find replace</translation>
        </message>
        <message>
            <source>Show focused replace</source>
            <translation>Show focused replace</translation>
        </message>
        <message>
            <source>Save file</source>
            <translation>Save file</translation>
        </message>
        <message>
            <source>Match brace</source>
            <translation>Match brace</translation>
        </message>
        <message>
            <source>Match brace and select</source>
            <translation>Match brace and select</translation>
        </message>
        <message>
            <source>Go to line</source>
            <translation>Go to line</translation>
        </message>
        <message>
            <source>Show help</source>
            <translation>Show help</translation>
        </message>
        <message>
            <source>Export filenames for current search</source>
            <translation>Export filenames for current search</translation>
        </message>
        <message>
            <source>Cut selection</source>
            <translation>Cut selection</translation>
        </message>
        <message>
            <source>Copy selection</source>
            <translation>Copy selection</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>Paste Alt</source>
            <translation>Paste Alt</translation>
        </message>
        <message>
            <source>Undo last command</source>
            <translation>Undo last command</translation>
        </message>
        <message>
            <source>Redo last command</source>
            <translation>Redo last command</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>Move down one line</source>
            <translation>Move down one line</translation>
        </message>
        <message>
            <source>Extend down one line</source>
            <translation>Extend down one line</translation>
        </message>
        <message>
            <source>Extend rectangular selection down one line</source>
            <translation>Extend rectangular selection down one line</translation>
        </message>
        <message>
            <source>Scroll view down one line</source>
            <translation>Scroll view down one line</translation>
        </message>
        <message>
            <source>Move up one line</source>
            <translation>Move up one line</translation>
        </message>
        <message>
            <source>Extend view up one line</source>
            <translation>Extend view up one line</translation>
        </message>
        <message>
            <source>Extend rectangular selection up one line</source>
            <translation>Extend rectangular selection up one line</translation>
        </message>
        <message>
            <source>Scroll view up one line</source>
            <translation>Scroll view up one line</translation>
        </message>
        <message>
            <source>Move down one paragraph</source>
            <translation>Move down one paragraph</translation>
        </message>
        <message>
            <source>Extend selection down one paragraph</source>
            <translation>Extend selection down one paragraph</translation>
        </message>
        <message>
            <source>Move up one paragraph</source>
            <translation>Move up one paragraph</translation>
        </message>
        <message>
            <source>Extend selection up one paragraph</source>
            <translation>Extend selection up one paragraph</translation>
        </message>
        <message>
            <source>Move left one character</source>
            <translation>Move left one character</translation>
        </message>
        <message>
            <source>Extend selection left one character</source>
            <translation>Extend selection left one character</translation>
        </message>
        <message>
            <source>Extend rectangular selection left one character</source>
            <translation>Extend rectangular selection left one character</translation>
        </message>
        <message>
            <source>Move right one character</source>
            <translation>Move right one character</translation>
        </message>
        <message>
            <source>Extend selection right one character</source>
            <translation>Extend selection right one character</translation>
        </message>
        <message>
            <source>Extend rectangular selection right one character</source>
            <translation>Extend rectangular selection right one character</translation>
        </message>
        <message>
            <source>Move left one word</source>
            <translation>Move left one word</translation>
        </message>
        <message>
            <source>Extend selection left one word</source>
            <translation>Extend selection left one word</translation>
        </message>
        <message>
            <source>Move right one word</source>
            <translation>Move right one word</translation>
        </message>
        <message>
            <source>Extend selection right one word</source>
            <translation>Extend selection right one word</translation>
        </message>
        <message>
            <source>Move left one word part</source>
            <translation>Move left one word part</translation>
        </message>
        <message>
            <source>Extend selection left one word part</source>
            <translation>Extend selection left one word part</translation>
        </message>
        <message>
            <source>Move right one word part</source>
            <translation>Move right one word part</translation>
        </message>
        <message>
            <source>Extend selection right one word part</source>
            <translation>Extend selection right one word part</translation>
        </message>
        <message>
            <source>Move to start of display line</source>
            <translation>Move to start of display line</translation>
        </message>
        <message>
            <source>Move to first visible character in document</source>
            <translation>Move to first visible character in document</translation>
        </message>
        <message>
            <source>Extend selection to first visible character in document</source>
            <translation>Extend selection to first visible character in document</translation>
        </message>
        <message>
            <source>Extend rectangular selection to first visible character in document line</source>
            <translation>Extend rectangular selection to first visible character in document line</translation>
        </message>
        <message>
            <source>Move to end of document line</source>
            <translation>Move to end of document line</translation>
        </message>
        <message>
            <source>Extend selection to end of document line</source>
            <translation>Extend selection to end of document line</translation>
        </message>
        <message>
            <source>Extend rectangular selection to end of document line</source>
            <translation>Extend rectangular selection to end of document line</translation>
        </message>
        <message>
            <source>Move to end of display line</source>
            <translation>Move to end of display line</translation>
        </message>
        <message>
            <source>Move to start of document</source>
            <translation>Move to start of document</translation>
        </message>
        <message>
            <source>Extend selection to start of document</source>
            <translation>Extend selection to start of document</translation>
        </message>
        <message>
            <source>Move to end of document</source>
            <translation>Move to end of document</translation>
        </message>
        <message>
            <source>Extend selection to end of document</source>
            <translation>Extend selection to end of document</translation>
        </message>
        <message>
            <source>Move up one page</source>
            <translation>Move up one page</translation>
        </message>
        <message>
            <source>Extend selection up one page</source>
            <translation>Extend selection up one page</translation>
        </message>
        <message>
            <source>Extend rectangular selection up one page</source>
            <translation>Extend rectangular selection up one page</translation>
        </message>
        <message>
            <source>Move down one page</source>
            <translation>Move down one page</translation>
        </message>
        <message>
            <source>Extend selection down one page</source>
            <translation>Extend selection down one page</translation>
        </message>
        <message>
            <source>Extend rectangular selection down one page</source>
            <translation>Extend rectangular selection down one page</translation>
        </message>
        <message>
            <source>Delete current character</source>
            <translation>Delete current character</translation>
        </message>
        <message>
            <source>Delete previous character</source>
            <translation>Delete previous character</translation>
        </message>
        <message>
            <source>Delete word to left</source>
            <translation>Delete word to left</translation>
        </message>
        <message>
            <source>Delete word to right</source>
            <translation>Delete word to right</translation>
        </message>
        <message>
            <source>Delete line to left</source>
            <translation>Delete line to left</translation>
        </message>
        <message>
            <source>Delete line to right</source>
            <translation>Delete line to right</translation>
        </message>
        <message>
            <source>Delete current line</source>
            <translation>Delete current line</translation>
        </message>
        <message>
            <source>Cut current line</source>
            <translation>Cut current line</translation>
        </message>
        <message>
            <source>Copy current line</source>
            <translation>Copy current line</translation>
        </message>
        <message>
            <source>Transpose current and previous lines</source>
            <translation>Transpose current and previous lines</translation>
        </message>
        <message>
            <source>Duplicate selection</source>
            <translation>Duplicate selection</translation>
        </message>
        <message>
            <source>Convert selection to lower case</source>
            <translation>Convert selection to lower case</translation>
        </message>
        <message>
            <source>Convert selection to upper case</source>
            <translation>Convert selection to upper case</translation>
        </message>
        <message>
            <source>Insert newline</source>
            <translation>Insert newline</translation>
        </message>
        <message>
            <source>Indent one level</source>
            <translation>Indent one level</translation>
        </message>
        <message>
            <source>De-indent one level</source>
            <translation>De-indent one level</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Zoom in</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>Zoom out</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>%1 is also bound to: %2</source>
            <translation>%1 is also bound to: %2</translation>
        </message>
        <message>
            <source>Keys in bold colour are bound to more than one command; which one acts depends on where the focus is. Their tooltips name the other commands.</source>
            <translation>Keys in bold colour are bound to more than one command; which one acts depends on where the focus is. Their tooltips name the other commands.</translation>
        </message>
    </context>
    <context>
        <name>rescandialog</name>
        <message>
            <source>Auto - Rescan</source>
            <translation>Auto - Rescan</translation>
        </message>
        <message>
            <source>Text will be added from code so that we know for how long we havent scanned</source>
            <translation>Text will be added from code so that we know for how long we havent scanned</translation>
        </message>
        <message>
            <source>Scan</source>
            <translation>Scan</translation>
        </message>
        <message>
            <source>Stop autoscan</source>
            <translation>Stop autoscan</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>settingsdialog</name>
        <message>
            <source>Groups</source>
            <translation>Groups</translation>
        </message>
        <message>
            <source>External Editors</source>
            <translation>External Editors</translation>
        </message>
        <message>
            <source>General Settings</source>
            <translation>General Settings</translation>
        </message>
        <message>
            <source>Bindings</source>
            <translation>Bindings</translation>
        </message>
    </context>
    <context>
        <name>statusWidget</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>3415 results.</source>
            <translation>3415 results.</translation>
        </message>
        <message>
            <source>N files loaded.</source>
            <translation>N files loaded.</translation>
        </message>
        <message>
            <source>Line 113 Column 1</source>
            <translation>Line 113 Column 1</translation>
        </message>
        <message>
            <source>Line %1 Column %2</source>
            <translation>Line %1 Column %2</translation>
        </message>
        <message>
            <source>Characters %2</source>
            <translation>Characters %2</translation>
        </message>
        <message>
            <source>Lines %1, Characters %2</source>
            <translation>Lines %1, Characters %2</translation>
        </message>
        <message numerus="yes">
            <source>%n results</source>
            <translation>
                <numerusform>%n result</numerusform>
                <numerusform>%n results</numerusform>
            </translation>
        </message>
        <message>
            <source> (press Enter to show all results)</source>
            <translation> (press Enter to show all results)</translation>
        </message>
        <message>
            <source> (please narrow your search criteria)</source>
            <translation> (please narrow your search criteria)</translation>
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
            <translation>Loading...</translation>
        </message>
        <message>
            <source>Loading - %1</source>
            <translation>Loading - %1</translation>
        </message>
        <message>
            <source>The location has no folder yet.</source>
            <translation>The location has no folder yet.</translation>
        </message>
        <message>
            <source>The folder %1 does not exist.</source>
            <translation>The folder %1 does not exist.</translation>
        </message>
        <message>
            <source>Accept</source>
            <translation>Accept</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TreeWidget_Custom</name>
        <message>
            <source>No locations</source>
            <translation>No locations</translation>
        </message>
        <message>
            <source>Group %1 has no locations to modify</source>
            <translation>Group %1 has no locations to modify</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Add group</translation>
        </message>
        <message>
            <source>Please write a group name</source>
            <translation>Please write a group name</translation>
        </message>
        <message>
            <source>Tarnelo holds at most %1 groups.</source>
            <translation>Tarnelo holds at most %1 groups.</translation>
        </message>
        <message>
            <source>Remove a group to add another one.</source>
            <translation>Remove a group to add another one.</translation>
        </message>
    </context>
    <context>
        <name>filterDialog</name>
        <message>
            <source>Testing dialog</source>
            <translation>Testing dialog</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>ADD</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>ADD FROM FILE</source>
            <translation>ADD FROM FILE</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Filters</source>
            <translation>Filters</translation>
        </message>
        <message>
            <source>Select File</source>
            <translation>Select File</translation>
        </message>
        <message>
            <source>Delete filter</source>
            <translation>Delete filter</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this filter?</source>
            <translation>Are you sure you want to delete this filter?</translation>
        </message>
    </context>
    <context>
        <name>locationdialog</name>
        <message>
            <source>Add Location</source>
            <translation>Add Location</translation>
        </message>
        <message>
            <source>Search Path</source>
            <translation>Search Path</translation>
        </message>
        <message>
            <source>Click to browse search path</source>
            <translation>Click to browse search path</translation>
        </message>
        <message>
            <source>Include Filter</source>
            <translation>Include Filter</translation>
        </message>
        <message>
            <source>Modify filters</source>
            <translation>Modify filters</translation>
        </message>
        <message>
            <source>Exclude Filter</source>
            <translation>Exclude Filter</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Exclude all binary files</source>
            <translation>Exclude all binary files</translation>
        </message>
        <message>
            <source>Scan files in sub-folders</source>
            <translation>Scan files in sub-folders</translation>
        </message>
        <message>
            <source>Only filenames</source>
            <translation>Only filenames</translation>
        </message>
        <message>
            <source>Do not read more than</source>
            <translation>Do not read more than</translation>
        </message>
        <message>
            <source>4000</source>
            <translation>4000</translation>
        </message>
        <message>
            <source>bytes from each file</source>
            <translation>bytes from each file</translation>
        </message>
        <message>
            <source>Include directories that has a starting dot</source>
            <translation>Include directories that has a starting dot</translation>
        </message>
        <message>
            <source>Include Dot Directory</source>
            <translation>Include Dot Directory</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>Setup Location</source>
            <translation>Setup Location</translation>
        </message>
        <message>
            <source>Excluding data</source>
            <translation>Excluding data</translation>
        </message>
        <message>
            <source>Select Exclude Folders</source>
            <translation>Select Exclude Folders</translation>
        </message>
    </context>
    <context>
        <name>page_groups</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Add group</translation>
        </message>
        <message>
            <source>Add location</source>
            <translation>Add location</translation>
        </message>
        <message>
            <source>Add from file</source>
            <translation>Add from file</translation>
        </message>
        <message>
            <source>The file could not be read.</source>
            <translation>The file could not be read.</translation>
        </message>
        <message>
            <source>Paths</source>
            <translation>Paths</translation>
        </message>
        <message>
            <source>ADD GROUP</source>
            <translation>ADD GROUP</translation>
        </message>
        <message>
            <source>ADD LOCATION</source>
            <translation>ADD LOCATION</translation>
        </message>
        <message>
            <source>ADD FROM FILE</source>
            <translation>ADD FROM FILE</translation>
        </message>
        <message>
            <source>PATHS</source>
            <translation>PATHS</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>Add Group</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>Adjust Path</source>
            <translation>Adjust Path</translation>
        </message>
        <message>
            <source>Add Location</source>
            <translation>Add Location</translation>
        </message>
        <message>
            <source>Paste Location</source>
            <translation>Paste Location</translation>
        </message>
        <message>
            <source>Modify Locations</source>
            <translation>Modify Locations</translation>
        </message>
        <message>
            <source>Copy Location</source>
            <translation>Copy Location</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>Modify Item</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Copy Group</source>
            <translation>Copy Group</translation>
        </message>
        <message>
            <source>Paste Group</source>
            <translation>Paste Group</translation>
        </message>
        <message>
            <source>Select File</source>
            <translation>Select File</translation>
        </message>
        <message>
            <source>location</source>
            <translation>location</translation>
        </message>
        <message>
            <source>group</source>
            <translation>group</translation>
        </message>
        <message>
            <source>Delete location</source>
            <translation>Delete location</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Delete group</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this %1?</source>
            <translation>Are you sure you want to delete this %1?</translation>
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
            <translation>Name</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Path</translation>
        </message>
        <message>
            <source>NEW</source>
            <translation>NEW</translation>
        </message>
        <message>
            <source>REMAP ID</source>
            <translation>REMAP ID</translation>
        </message>
        <message>
            <source>REMAP PATH</source>
            <translation>REMAP PATH</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Adjust Paths - Multi</source>
            <translation>Adjust Paths - Multi</translation>
        </message>
        <message>
            <source>REMAP PATH ALL</source>
            <translation>REMAP PATH ALL</translation>
        </message>
        <message>
            <source>Remaps this ID with another folder for all groups.</source>
            <translation>Remaps this ID with another folder for all groups.</translation>
        </message>
        <message>
            <source>Adjust Paths - Single</source>
            <translation>Adjust Paths - Single</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Select</translation>
        </message>
        <message>
            <source>Remaps folders and ID to a new ID of your choice.</source>
            <translation>Remaps folders and ID to a new ID of your choice.</translation>
        </message>
        <message>
            <source>Change ID path</source>
            <translation>Change ID path</translation>
        </message>
        <message>
            <source>&apos;Groups&apos; with this path ID set clears the ID if the new folder doesn&apos;t match their folder path. Are you sure you want to continue?
From: 	&apos;%1&apos; 
To: 	&apos;%2&apos;</source>
            <translation>&apos;Groups&apos; with this path ID set clears the ID if the new folder doesn&apos;t match their folder path. Are you sure you want to continue?
From: 	&apos;%1&apos; 
To: 	&apos;%2&apos;</translation>
        </message>
        <message>
            <source>Delete path ID</source>
            <translation>Delete path ID</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this ID?</source>
            <translation>Are you sure you want to delete this ID?</translation>
        </message>
        <message>
            <source>Invalid action</source>
            <translation>Invalid action</translation>
        </message>
        <message>
            <source>There was no &apos;Path&apos; set for this group when opening dialog.</source>
            <translation>There was no &apos;Path&apos; set for this group when opening dialog.</translation>
        </message>
        <message>
            <source>No item selected</source>
            <translation>No item selected</translation>
        </message>
        <message>
            <source>No ID selected, please select the ID you want to remap to.</source>
            <translation>No ID selected, please select the ID you want to remap to.</translation>
        </message>
        <message>
            <source>Can&apos;t remap to the same path.</source>
            <translation>Can&apos;t remap to the same path.</translation>
        </message>
        <message>
            <source>Please select another one</source>
            <translation>Please select another one</translation>
        </message>
        <message>
            <source>Remap path</source>
            <translation>Remap path</translation>
        </message>
        <message>
            <source>All the paths of the children below Group &apos;%1&apos; will be remapped to the new one. Are you sure?</source>
            <translation>All the paths of the children below Group &apos;%1&apos; will be remapped to the new one. Are you sure?</translation>
        </message>
        <message>
            <source>%1:	%2&apos;%3&apos;
%4:	%5&apos;%6&apos;</source>
            <translation>%1:	%2&apos;%3&apos;
%4:	%5&apos;%6&apos;</translation>
        </message>
        <message>
            <source>From</source>
            <translation>From</translation>
        </message>
        <message>
            <source>To</source>
            <translation>To</translation>
        </message>
        <message>
            <source>No &apos;Path&apos; selected, please select the path you want to remap</source>
            <translation>No &apos;Path&apos; selected, please select the path you want to remap</translation>
        </message>
        <message>
            <source>All &apos;Groups&apos; using ID &apos;%1&apos; will change their paths for their &apos;Locations&apos; to the new one. This is a destructive action. Do you want to continue?</source>
            <translation>All &apos;Groups&apos; using ID &apos;%1&apos; will change their paths for their &apos;Locations&apos; to the new one. This is a destructive action. Do you want to continue?</translation>
        </message>
        <message>
            <source>%1:&apos;%2&apos;
%3:&apos;%4&apos;</source>
            <translation>%1:&apos;%2&apos;
%3:&apos;%4&apos;</translation>
        </message>
        <message>
            <source>Old Path</source>
            <translation>Old Path</translation>
        </message>
        <message>
            <source>New Path</source>
            <translation>New Path</translation>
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
            <translation>Style Settings</translation>
        </message>
        <message>
            <source>Theme selected</source>
            <translation>Theme selected</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Language:</translation>
        </message>
        <message>
            <source>Style:</source>
            <translation>Style:</translation>
        </message>
        <message>
            <source>Color Style</source>
            <translation>Color Style</translation>
        </message>
        <message>
            <source>Foreground Color</source>
            <translation>Foreground Color</translation>
        </message>
        <message>
            <source>Background Color</source>
            <translation>Background Color</translation>
        </message>
        <message>
            <source>Bold</source>
            <translation>Bold</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>Size:</translation>
        </message>
        <message>
            <source>Italic</source>
            <translation>Italic</translation>
        </message>
        <message>
            <source>Default Keywords</source>
            <translation>Default Keywords</translation>
        </message>
        <message>
            <source>User Keywords</source>
            <translation>User Keywords</translation>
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
            <translation>Theme has changes, do you want to save %1 before changing to new style?</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Select Color</source>
            <translation>Select Color</translation>
        </message>
        <message>
            <source>The style file %1 could not be saved.</source>
            <translation>The style file %1 could not be saved.</translation>
        </message>
        <message>
            <source>Your changes are kept until the style is saved or the dialog is cancelled.</source>
            <translation>Your changes are kept until the style is saved or the dialog is cancelled.</translation>
        </message>
    </context>
    <context>
        <name>TutorialDialog</name>
        <message>
            <source>Tutorial</source>
            <translation>Tutorial</translation>
        </message>
        <message>
            <source>This is the title of the tutorial</source>
            <translation>This is the title of the tutorial</translation>
        </message>
        <message>
            <source>The desription</source>
            <translation>The desription</translation>
        </message>
        <message>
            <source>The image will be here I think</source>
            <translation>The image will be here I think</translation>
        </message>
        <message>
            <source>Prev</source>
            <translation>Prev</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Next</translation>
        </message>
        <message>
            <source>Exit tutorial</source>
            <translation>Exit tutorial</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>UserFileWrite</name>
        <message>
            <source>No copy of its old content could be kept, so it was left as it was.</source>
            <translation>No copy of its old content could be kept, so it was left as it was.</translation>
        </message>
        <message>
            <source>Its old content could not be put back; it is kept in %1.</source>
            <translation>Its old content could not be put back; it is kept in %1.</translation>
        </message>
        <message>
            <source>It is not a regular file.</source>
            <translation>It is not a regular file.</translation>
        </message>
        <message>
            <source>It is append-only: it can only be added to, so it was left as it was.</source>
            <translation>It is append-only: it can only be added to, so it was left as it was.</translation>
        </message>
    </context>
    <context>
        <name>InterruptedSavesNotice</name>
        <message>
            <source>Restore failed</source>
            <translation>Restore failed</translation>
        </message>
        <message>
            <source>The old content could not be put back into these files; it stays kept for the next start.</source>
            <translation>The old content could not be put back into these files; it stays kept for the next start.</translation>
        </message>
        <message>
            <source>The old content was not put back into these files.</source>
            <translation>The old content was not put back into these files.</translation>
        </message>
        <message>
            <source>%1
Saved since, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
Saved since, so it is left as it is. Its old content is kept in:
%2</translation>
        </message>
        <message>
            <source>%1
What it holds could not be checked, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
What it holds could not be checked, so it is left as it is. Its old content is kept in:
%2</translation>
        </message>
        <message>
            <source>%1
Changed since, so it is left as it is. Its old content is kept in:
%2</source>
            <translation>%1
Changed since, so it is left as it is. Its old content is kept in:
%2</translation>
        </message>
        <message>
            <source>%1
It may hold part new and part old text. Its old content is kept in:
%2</source>
            <translation>%1
It may hold part new and part old text. Its old content is kept in:
%2</translation>
        </message>
        <message>
            <source>Interrupted saves</source>
            <translation>Interrupted saves</translation>
        </message>
        <message>
            <source>The program ended while it wrote these files. Their old content was kept.</source>
            <translation>The program ended while it wrote these files. Their old content was kept.</translation>
        </message>
        <message>
            <source>Discard Copies leaves the files as they are and removes the copies. Later asks again at the next start.</source>
            <translation>Discard Copies leaves the files as they are and removes the copies. Later asks again at the next start.</translation>
        </message>
        <message>
            <source>Restore puts the old content back into each file that may hold part new and part old text; the copies of the others stay for the next start.</source>
            <translation>Restore puts the old content back into each file that may hold part new and part old text; the copies of the others stay for the next start.</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>Restore</translation>
        </message>
        <message>
            <source>Discard Copies</source>
            <translation>Discard Copies</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Later</translation>
        </message>
    </context>
    <context>
        <name>SaveJournal</name>
        <message>
            <source>Another window is writing it.</source>
            <translation>Another window is writing it.</translation>
        </message>
        <message>
            <source>It was changed since the save was cut off, so it was left as it is.</source>
            <translation>It was changed since the save was cut off, so it was left as it is.</translation>
        </message>
        <message>
            <source>It was saved since the save was cut off, so it was left as it is.</source>
            <translation>It was saved since the save was cut off, so it was left as it is.</translation>
        </message>
        <message>
            <source>What it holds could not be checked, so it was left as it is.</source>
            <translation>What it holds could not be checked, so it was left as it is.</translation>
        </message>
        <message>
            <source>Its save record was ended elsewhere, so it was left as it is.</source>
            <translation>Its save record was ended elsewhere, so it was left as it is.</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>Groups</source>
            <translation>Groups</translation>
        </message>
        <message>
            <source>Editors</source>
            <translation>Editors</translation>
        </message>
        <message>
            <source>Unload</source>
            <translation>Unload</translation>
        </message>
        <message>
            <source>Unload the memory for this Group</source>
            <translation>Unload the memory for this Group</translation>
        </message>
        <message>
            <source>Check Only This</source>
            <translation>Check Only This</translation>
        </message>
        <message>
            <source>Check All But This</source>
            <translation>Check All But This</translation>
        </message>
        <message>
            <source>Edit Group...</source>
            <translation>Edit Group...</translation>
        </message>
        <message>
            <source>Edit Groups...</source>
            <translation>Edit Groups...</translation>
        </message>
        <message>
            <source>Find Installed</source>
            <translation>Find Installed</translation>
        </message>
        <message>
            <source>Edit Editors...</source>
            <translation>Edit Editors...</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Delete group</translation>
        </message>
        <message>
            <source>Are you sure you want to delete this Group?</source>
            <translation>Are you sure you want to delete this Group?</translation>
        </message>
    </context>
    <context>
        <name>Toolbox_applications</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>Start:</source>
            <translation>Start:</translation>
        </message>
        <message>
            <source>No file has been loaded</source>
            <translation>No file has been loaded</translation>
        </message>
        <message>
            <source>%1 could not be started.</source>
            <translation>%1 could not be started.</translation>
        </message>
    </context>
    <context>
        <name>FolderDropRequests</name>
        <message>
            <source>Add group</source>
            <translation>Add group</translation>
        </message>
        <message>
            <source>Please write a group name</source>
            <translation>Please write a group name</translation>
        </message>
        <message>
            <source>Tarnelo holds at most %1 groups.</source>
            <translation>Tarnelo holds at most %1 groups.</translation>
        </message>
        <message>
            <source>Remove a group to add another one.</source>
            <translation>Remove a group to add another one.</translation>
        </message>
    </context>
    <context>
        <name>Manual</name>
        <message>
            <source>The manual %1 was not found.</source>
            <translation>The manual %1 was not found.</translation>
        </message>
        <message>
            <source>No program could open the manual %1.</source>
            <translation>No program could open the manual %1.</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Help</translation>
        </message>
    </context>
    <context>
        <name>FilterPresets</name>
        <message>
            <source>Source code</source>
            <translation>Source code</translation>
        </message>
        <message>
            <source>Project files</source>
            <translation>Project files</translation>
        </message>
        <message>
            <source>Script files</source>
            <translation>Script files</translation>
        </message>
        <message>
            <source>Resource files</source>
            <translation>Resource files</translation>
        </message>
        <message>
            <source>Text files</source>
            <translation>Text files</translation>
        </message>
        <message>
            <source>Web files</source>
            <translation>Web files</translation>
        </message>
    </context>
</TS>
