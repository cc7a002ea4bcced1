<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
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
</TS>
