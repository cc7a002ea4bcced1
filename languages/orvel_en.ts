<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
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
</TS>
