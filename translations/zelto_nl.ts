<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>BuiltInStudy</name>
    <message>
        <source>Start of Research</source>
        <translation>Begin onderzoek</translation>
    </message>
    <message>
        <source>Start of Work</source>
        <translation>Begin werkdag</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>End of Work</source>
        <translation>Einde werkdag</translation>
    </message>
    <message>
        <source>End of Research</source>
        <translation>Einde onderzoek</translation>
    </message>
    <message>
        <source>Hi, did you just take a break?</source>
        <translation>Hoi, heb je net pauze gehad?</translation>
    </message>
    <message>
        <source>Goodmorning! Have you already completed today&apos;s &apos;Start of Work&apos; questionnaire?</source>
        <translation>Goedemorgen! Heb je de vragenlijst &apos;Begin werkdag&apos; van vandaag al ingevuld?</translation>
    </message>
    <message>
        <source>Hi! Is your workday almost over and would  
 you like to fill in the &apos;End of Work&apos; questionnaire?</source>
        <translation>Hoi! Zit je werkdag er bijna op en wil je
de vragenlijst &apos;Einde werkdag&apos; invullen?</translation>
    </message>
</context>
</TS>
