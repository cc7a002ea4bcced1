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
    <name>SettingsDialog</name>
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
    <name>WorkWindow</name>
    <message>
        <source>You haven&apos;t scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</source>
        <translation>You haven&apos;t scanned the content in your groups in %1 days. 
 Do you want to perform the scan now?</translation>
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
    <name>SearchTextInput</name>
    <message>
        <source>searchhint</source>
        <translation>Every word you type must appear on the line; the line may hold them in any order.
A word starting with - must not appear on the line.
Words in &quot;quotes&quot; are found as one phrase.
A word with a capital letter matches its exact case when case sensitivity is Auto.
Enter shows all results when the list was cut short.</translation>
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
</TS>
