<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BuiltInStudy</name>
    <message>
        <source>Start of Research</source>
        <translation>Studienbeginn</translation>
    </message>
    <message>
        <source>Start of Work</source>
        <translation>Arbeitsbeginn</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>End of Work</source>
        <translation>Arbeitsende</translation>
    </message>
    <message>
        <source>End of Research</source>
        <translation>Studienende</translation>
    </message>
    <message>
        <source>Hi, did you just take a break?</source>
        <translation>Hallo, haben Sie gerade eine Pause gemacht?</translation>
    </message>
    <message>
        <source>Goodmorning! Have you already completed today&apos;s &apos;Start of Work&apos; questionnaire?</source>
        <translation>Guten Morgen! Haben Sie den Fragebogen „Arbeitsbeginn“ für heute schon ausgefüllt?</translation>
    </message>
    <message>
        <source>Hi! Is your workday almost over and would  
 you like to fill in the &apos;End of Work&apos; questionnaire?</source>
        <translation>Hallo! Ist Ihr Arbeitstag fast vorbei und möchten Sie
den Fragebogen „Arbeitsende“ ausfüllen?</translation>
    </message>
</context>
</TS>
