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
        <translation>Hoi, heb je net pauze genomen?</translation>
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
<context>
    <name>MainWindow</name>
    <message>
        <source>ZELTO - Research Tool</source>
        <translation>ZELTO - Onderzoekstool</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Bediening</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Available Ports(s):</source>
        <translation>Beschikbare poorten:</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Vernieuwen</translation>
    </message>
    <message>
        <source>Dark Mode</source>
        <translation>Donker thema</translation>
    </message>
    <message>
        <source>Awaiting connection...</source>
        <translation>Wachten op verbinding...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Voortgang</translation>
    </message>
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
        <source>Recording...</source>
        <translation>Bezig met opnemen...</translation>
    </message>
    <message>
        <source>sitting</source>
        <translation>zitten</translation>
    </message>
    <message>
        <source>standing</source>
        <translation>staan</translation>
    </message>
    <message>
        <source>break</source>
        <translation>pauze</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbreken</translation>
    </message>
    <message>
        <source>Could not connect to %1: %2</source>
        <translation>Kan geen verbinding maken met %1: %2</translation>
    </message>
    <message>
        <source>Not allowed to use %1: join the group dialout, then log in again</source>
        <translation>Geen toegang tot %1: word lid van de groep dialout en log daarna opnieuw in</translation>
    </message>
    <message>
        <source>No output, try a different port..</source>
        <translation>Geen gegevens, probeer een andere poort.</translation>
    </message>
    <message>
        <source>Recording trouble: %1. Readings still held are written as soon as saving works again.</source>
        <translation>Probleem bij het opnemen: %1. Metingen die nog wachten, worden opgeslagen zodra opslaan weer lukt.</translation>
    </message>
    <message>
        <source>The study file could not be copied into DATA/: %1</source>
        <translation>Het studiebestand kon niet naar DATA/ worden gekopieerd: %1</translation>
    </message>
    <message>
        <source>Waiting for the cushion on %1...</source>
        <translation>Wachten op het kussen op %1...</translation>
    </message>
    <message>
        <source>Waiting for the cushion: no USB serial adapter is plugged in...</source>
        <translation>Wachten op het kussen: er is geen USB-seriële adapter aangesloten...</translation>
    </message>
    <message>
        <source>Waiting for the cushion: several USB serial adapters are plugged in (%1); unplug all but the cushion&apos;s</source>
        <translation>Wachten op het kussen: er zijn meerdere USB-seriële adapters aangesloten (%1); koppel ze los, behalve die van het kussen</translation>
    </message>
    <message>
        <source>The prompt log could not be written: %1. Its rows are written as soon as saving works again.</source>
        <translation>Het vragenlogboek kon niet worden opgeslagen: %1. De regels worden opgeslagen zodra opslaan weer lukt.</translation>
    </message>
    <message>
        <source>%1 (reported on closing the file after writing; its last rows may not be on the disk)</source>
        <translation>%1 (gemeld bij het sluiten van het bestand na het schrijven; de laatste regels staan mogelijk niet op de schijf)</translation>
    </message>
    <message>
        <source>%1 (reported on putting the file on the disk)</source>
        <translation>%1 (gemeld bij het wegschrijven van het bestand naar de schijf)</translation>
    </message>
    <message>
        <source>%1 readings dropped: too many were waiting to be written</source>
        <translation>%1 metingen weggelaten: er wachtten te veel om opgeslagen te worden</translation>
    </message>
</context>
<context>
    <name>QuestionnaireWindow</name>
    <message>
        <source>Questionnaire</source>
        <translation>Vragenlijst</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Strongly Disagree</source>
        <translation>Helemaal oneens</translation>
    </message>
    <message>
        <source>Strongly Agree</source>
        <translation>Helemaal eens</translation>
    </message>
    <message>
        <source>If the time is unknown, please enter the start
 time of your break below, in the format hh : mm</source>
        <translation>Is de tijd onbekend? Vul dan hieronder de begintijd
 van je pauze in, in de vorm uu : mm</translation>
    </message>
    <message>
        <source>If the time is unknown, please enter the end
 time of your break below, in the format hh : mm</source>
        <translation>Is de tijd onbekend? Vul dan hieronder de eindtijd
 van je pauze in, in de vorm uu : mm</translation>
    </message>
    <message>
        <source>Your answers were not saved:
%1
Please press Save to try again.</source>
        <translation>Je antwoorden zijn niet opgeslagen:
%1
Druk nogmaals op Opslaan om het opnieuw te proberen.</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>onbekend</translation>
    </message>
</context>
<context>
    <name>SerialDevice</name>
    <message>
        <source>there is no such port: the cushion is not plugged in, or its port has another name now</source>
        <translation>deze poort bestaat niet: het kussen is niet aangesloten, of de poort heeft nu een andere naam</translation>
    </message>
    <message>
        <source>another program is using the port</source>
        <translation>een ander programma gebruikt de poort</translation>
    </message>
    <message>
        <source>access denied: another program is using the port, or this user may not open it</source>
        <translation>toegang geweigerd: een ander programma gebruikt de poort, of deze gebruiker mag hem niet openen</translation>
    </message>
    <message>
        <source>the port cannot be set to 115200 baud, 8N1: %1</source>
        <translation>de poort kan niet op 115200 baud, 8N1 worden ingesteld: %1</translation>
    </message>
</context>
<context>
    <name>SignalWindow</name>
    <message>
        <source>Label: %1</source>
        <translation>Label: %1</translation>
    </message>
    <message>
        <source>Readings per second: %1</source>
        <translation>Metingen per seconde: %1</translation>
    </message>
    <message>
        <source>Readings since Connect: %1</source>
        <translation>Metingen sinds Verbinden: %1</translation>
    </message>
    <message>
        <source>Failed lines: %1</source>
        <translation>Onbruikbare regels: %1</translation>
    </message>
    <message>
        <source>Standing windows: %1 (a break at %2)</source>
        <translation>Staande vensters: %1 (pauze bij %2)</translation>
    </message>
    <message>
        <source>No reading yet</source>
        <translation>Nog geen meting</translation>
    </message>
    <message>
        <source>No reading for %1 s</source>
        <translation>Al %1 s geen meting</translation>
    </message>
    <message>
        <source>Last reading %1 s ago</source>
        <translation>Laatste meting %1 s geleden</translation>
    </message>
    <message>
        <source>highest %1</source>
        <translation>hoogste %1</translation>
    </message>
    <message>
        <source>standing above %1, sitting below</source>
        <translation>staan boven %1, zitten eronder</translation>
    </message>
    <message>
        <source>lowest %1</source>
        <translation>laagste %1</translation>
    </message>
    <message>
        <source>2 min ago</source>
        <translation>2 min geleden</translation>
    </message>
    <message>
        <source>now</source>
        <translation>nu</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signaal</translation>
    </message>
    <message>
        <source>Current label</source>
        <translation>Huidig label</translation>
    </message>
    <message>
        <source>Readings per second</source>
        <translation>Metingen per seconde</translation>
    </message>
    <message>
        <source>Readings since Connect</source>
        <translation>Metingen sinds Verbinden</translation>
    </message>
    <message>
        <source>Failed lines</source>
        <translation>Onbruikbare regels</translation>
    </message>
    <message>
        <source>Standing windows</source>
        <translation>Staande vensters</translation>
    </message>
    <message>
        <source>Time since the last reading</source>
        <translation>Tijd sinds de laatste meting</translation>
    </message>
    <message>
        <source>Readings of the last two minutes</source>
        <translation>Metingen van de laatste twee minuten</translation>
    </message>
</context>
<context>
    <name>StudyCheck</name>
    <message>
        <source>a comma is missing before this entry</source>
        <translation>er ontbreekt een komma voor dit onderdeel</translation>
    </message>
    <message>
        <source>JSON has no comments</source>
        <translation>JSON kent geen commentaar</translation>
    </message>
    <message>
        <source>%1 is not a JSON quote mark: use &quot; (a word processor may have changed it)</source>
        <translation>%1 is geen JSON-aanhalingsteken: gebruik &quot; (een tekstverwerker heeft het misschien veranderd)</translation>
    </message>
    <message>
        <source>a comma before ] or } is not allowed</source>
        <translation>een komma voor ] of } is niet toegestaan</translation>
    </message>
    <message>
        <source>the key %1 appears twice in this object</source>
        <translation>de sleutel %1 staat twee keer in dit object</translation>
    </message>
    <message>
        <source>a string holds a control character such as a line break or a tab; write a line break as \n and a tab as \t</source>
        <translation>een tekst bevat een stuurteken zoals een regeleinde of een tab; schrijf een regeleinde als \n en een tab als \t</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>regel %1, kolom %2: %3</translation>
    </message>
    <message>
        <source>item %1 of %2</source>
        <translation>onderdeel %1 van %2</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true of false</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>een getal</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>een tekst</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>een lijst</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>een object</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>niets</translation>
    </message>
    <message>
        <source>%1 must be %2, not %3</source>
        <translation>%1 moet %2 zijn, niet %3</translation>
    </message>
    <message>
        <source>unknown key %1 (the keys here are: %2)</source>
        <translation>onbekende sleutel %1 (de sleutels hier zijn: %2)</translation>
    </message>
    <message>
        <source>%1 needs the key %2</source>
        <translation>%1 heeft de sleutel %2 nodig</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 is leeg</translation>
    </message>
    <message>
        <source>%1 holds a line break; %2</source>
        <translation>%1 bevat een regeleinde; %2</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>het bestand</translation>
    </message>
    <message>
        <source>the language %1 is not available (available: %2)</source>
        <translation>de taal %1 is niet beschikbaar (beschikbaar: %2)</translation>
    </message>
    <message>
        <source>%1 is empty; it names the cushion&apos;s port as the port list shows it, a device path, or &quot;auto&quot;</source>
        <translation>%1 is leeg; het noemt de poort van het kussen zoals de poortenlijst die toont, een apparaatpad of &quot;auto&quot;</translation>
    </message>
    <message>
        <source>%1 begins or ends with a space, which no port name has</source>
        <translation>%1 begint of eindigt met een spatie, wat geen poortnaam heeft</translation>
    </message>
    <message>
        <source>%1 must be an object or null, not %2</source>
        <translation>%1 moet een object of null zijn, niet %2</translation>
    </message>
    <message>
        <source>the code %1 is already used by %2</source>
        <translation>de code %1 wordt al gebruikt door %2</translation>
    </message>
    <message>
        <source>the key %1 is already used by %2</source>
        <translation>de sleutel %1 wordt al gebruikt door %2</translation>
    </message>
    <message>
        <source>the code %1 must be one or more of the letters A-Z and a-z, the digits 0-9 and _, because it is written bare into every row</source>
        <translation>de code %1 moet bestaan uit een of meer van de letters A-Z en a-z, de cijfers 0-9 en _, omdat hij onbewerkt in elke rij wordt geschreven</translation>
    </message>
    <message>
        <source>a button shows one line</source>
        <translation>een knop toont één regel</translation>
    </message>
    <message>
        <source>&quot;options&quot; is empty; leave out &quot;choice&quot; for a questionnaire without a choice question</source>
        <translation>&quot;options&quot; is leeg; laat &quot;choice&quot; weg voor een vragenlijst zonder keuzevraag</translation>
    </message>
    <message>
        <source>an option is saved as it is shown, on one line</source>
        <translation>een optie wordt opgeslagen zoals hij wordt getoond, op één regel</translation>
    </message>
    <message>
        <source>%1 repeats item %2; a saved answer could not tell them apart</source>
        <translation>%1 herhaalt onderdeel %2; in een opgeslagen antwoord zijn ze niet van elkaar te onderscheiden</translation>
    </message>
    <message>
        <source>&quot;sliders&quot; is empty; a questionnaire needs at least one slider, because a save writes one row per slider</source>
        <translation>&quot;sliders&quot; is leeg; een vragenlijst heeft minstens één schuifregelaar nodig, omdat opslaan één rij per schuifregelaar schrijft</translation>
    </message>
    <message>
        <source>the key %1 must be one or more of the letters A-Z and a-z, the digits 0-9 and _, because it is written bare into every row</source>
        <translation>de sleutel %1 moet bestaan uit een of meer van de letters A-Z en a-z, de cijfers 0-9 en _, omdat hij onbewerkt in elke rij wordt geschreven</translation>
    </message>
    <message>
        <source>%1 is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59</source>
        <translation>%1 is geen tijdstip als HH:MM:SS, van 00:00:00 tot 23:59:59</translation>
    </message>
    <message>
        <source>&quot;opens&quot; is %1, which names no questionnaire (the names are: %2)</source>
        <translation>&quot;opens&quot; is %1, wat geen vragenlijst noemt (de namen zijn: %2)</translation>
    </message>
    <message>
        <source>&quot;opens&quot; is %1, a questionnaire this study removes</source>
        <translation>&quot;opens&quot; is %1, een vragenlijst die deze studie verwijdert</translation>
    </message>
    <message>
        <source>&quot;when&quot; is %1; it must be &quot;yes&quot; or &quot;no&quot;</source>
        <translation>&quot;when&quot; is %1; het moet &quot;yes&quot; of &quot;no&quot; zijn</translation>
    </message>
    <message>
        <source>&quot;lateUntil&quot; %1 is before the reminder&apos;s time %2; it is the latest time at which a passed reminder is still asked</source>
        <translation>&quot;lateUntil&quot; %1 ligt voor het tijdstip %2 van de herinnering; het is het laatste tijdstip waarop een gemiste herinnering nog wordt gevraagd</translation>
    </message>
    <message>
        <source>the built-in %1</source>
        <translation>de ingebouwde vragenlijst %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>het bestand is leeg</translation>
    </message>
    <message>
        <source>the file must hold one JSON object, { ... }</source>
        <translation>het bestand moet één JSON-object bevatten, { ... }</translation>
    </message>
    <message>
        <source>it is a link to nothing</source>
        <translation>het is een koppeling naar niets</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>het bestaat niet</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>het is een map, geen bestand</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>het kan niet worden gelezen (%1)</translation>
    </message>
</context>
<context>
    <name>StudyMistake</name>
    <message>
        <source>The study file %1 cannot be used: %2. Please tell the research team.</source>
        <translation>Het studiebestand %1 kan niet worden gebruikt: %2. Laat het onderzoeksteam dit weten.</translation>
    </message>
</context>
<context>
    <name>YesNoBox</name>
    <message>
        <source>ZELTO Research Tool</source>
        <translation>ZELTO Onderzoekstool</translation>
    </message>
</context>
<context>
    <name>zelto::PortPanel</name>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
</context>
</TS>
