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
<context>
    <name>MainWindow</name>
    <message>
        <source>ZELTO - Research Tool</source>
        <translation>ZELTO - Forschungstool</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Available Ports(s):</source>
        <translation>Verfügbare Ports:</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Dark Mode</source>
        <translation>Dunkelmodus</translation>
    </message>
    <message>
        <source>Awaiting connection...</source>
        <translation>Warte auf Verbindung...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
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
        <source>Recording...</source>
        <translation>Aufzeichnung läuft...</translation>
    </message>
    <message>
        <source>sitting</source>
        <translation>Sitzen</translation>
    </message>
    <message>
        <source>standing</source>
        <translation>Stehen</translation>
    </message>
    <message>
        <source>break</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Could not connect to %1: %2</source>
        <translation>Verbindung mit %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Not allowed to use %1: join the group dialout, then log in again</source>
        <translation>Keine Berechtigung für %1: Treten Sie der Gruppe dialout bei und melden Sie sich neu an</translation>
    </message>
    <message>
        <source>No output, try a different port..</source>
        <translation>Keine Daten, versuchen Sie einen anderen Port.</translation>
    </message>
    <message>
        <source>Recording trouble: %1. Readings still held are written as soon as saving works again.</source>
        <translation>Problem bei der Aufzeichnung: %1. Wartende Messwerte werden gespeichert, sobald das Speichern wieder funktioniert.</translation>
    </message>
    <message>
        <source>The study file could not be copied into DATA/: %1</source>
        <translation>Die Studiendatei konnte nicht nach DATA/ kopiert werden: %1</translation>
    </message>
    <message>
        <source>Waiting for the cushion on %1...</source>
        <translation>Warten auf das Kissen an %1...</translation>
    </message>
    <message>
        <source>Waiting for the cushion: no USB serial adapter is plugged in...</source>
        <translation>Warten auf das Kissen: kein USB-Seriell-Adapter ist eingesteckt...</translation>
    </message>
    <message>
        <source>Waiting for the cushion: several USB serial adapters are plugged in (%1); unplug all but the cushion&apos;s</source>
        <translation>Warten auf das Kissen: mehrere USB-Seriell-Adapter sind eingesteckt (%1); ziehen Sie alle außer dem des Kissens ab</translation>
    </message>
    <message>
        <source>The prompt log could not be written: %1. Its rows are written as soon as saving works again.</source>
        <translation>Das Fragenprotokoll konnte nicht geschrieben werden: %1. Seine Zeilen werden gespeichert, sobald das Speichern wieder gelingt.</translation>
    </message>
    <message>
        <source>%1 (reported on closing the file after writing; its last rows may not be on the disk)</source>
        <translation>%1 (gemeldet beim Schließen der Datei nach dem Schreiben; ihre letzten Zeilen sind möglicherweise nicht auf dem Datenträger)</translation>
    </message>
    <message>
        <source>%1 (reported on putting the file on the disk)</source>
        <translation>%1 (gemeldet beim Schreiben der Datei auf den Datenträger)</translation>
    </message>
    <message>
        <source>%1 readings dropped: too many were waiting to be written</source>
        <translation>%1 Messwerte verworfen: zu viele warteten darauf, gespeichert zu werden</translation>
    </message>
</context>
<context>
    <name>QuestionnaireWindow</name>
    <message>
        <source>Questionnaire</source>
        <translation>Fragebogen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Strongly Disagree</source>
        <translation>Stimme gar nicht zu</translation>
    </message>
    <message>
        <source>Strongly Agree</source>
        <translation>Stimme voll zu</translation>
    </message>
    <message>
        <source>If the time is unknown, please enter the start
 time of your break below, in the format hh : mm</source>
        <translation>Falls die Zeit unbekannt ist, geben Sie bitte unten den Beginn
 Ihrer Pause ein, im Format hh : mm</translation>
    </message>
    <message>
        <source>If the time is unknown, please enter the end
 time of your break below, in the format hh : mm</source>
        <translation>Falls die Zeit unbekannt ist, geben Sie bitte unten das Ende
 Ihrer Pause ein, im Format hh : mm</translation>
    </message>
    <message>
        <source>Your answers were not saved:
%1
Please press Save to try again.</source>
        <translation>Ihre Antworten wurden nicht gespeichert:
%1
Bitte klicken Sie erneut auf Speichern.</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>SerialDevice</name>
    <message>
        <source>there is no such port: the cushion is not plugged in, or its port has another name now</source>
        <translation>diesen Port gibt es nicht: das Kissen ist nicht angeschlossen, oder sein Port heißt jetzt anders</translation>
    </message>
    <message>
        <source>another program is using the port</source>
        <translation>ein anderes Programm verwendet den Port</translation>
    </message>
    <message>
        <source>access denied: another program is using the port, or this user may not open it</source>
        <translation>Zugriff verweigert: ein anderes Programm verwendet den Port, oder dieser Benutzer darf ihn nicht öffnen</translation>
    </message>
    <message>
        <source>the port cannot be set to 115200 baud, 8N1: %1</source>
        <translation>der Port lässt sich nicht auf 115200 Baud, 8N1 einstellen: %1</translation>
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
        <translation>Messwerte pro Sekunde: %1</translation>
    </message>
    <message>
        <source>Readings since Connect: %1</source>
        <translation>Messwerte seit Verbinden: %1</translation>
    </message>
    <message>
        <source>Failed lines: %1</source>
        <translation>Unbrauchbare Zeilen: %1</translation>
    </message>
    <message>
        <source>Standing windows: %1 (a break at %2)</source>
        <translation>Stehende Fenster: %1 (Pause ab %2)</translation>
    </message>
    <message>
        <source>No reading yet</source>
        <translation>Noch kein Messwert</translation>
    </message>
    <message>
        <source>No reading for %1 s</source>
        <translation>Seit %1 s kein Messwert</translation>
    </message>
    <message>
        <source>Last reading %1 s ago</source>
        <translation>Letzter Messwert vor %1 s</translation>
    </message>
    <message>
        <source>highest %1</source>
        <translation>höchster %1</translation>
    </message>
    <message>
        <source>standing above %1, sitting below</source>
        <translation>stehen über %1, sitzen darunter</translation>
    </message>
    <message>
        <source>lowest %1</source>
        <translation>niedrigster %1</translation>
    </message>
    <message>
        <source>2 min ago</source>
        <translation>vor 2 Min.</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Current label</source>
        <translation>Aktuelles Label</translation>
    </message>
    <message>
        <source>Readings per second</source>
        <translation>Messwerte pro Sekunde</translation>
    </message>
    <message>
        <source>Readings since Connect</source>
        <translation>Messwerte seit Verbinden</translation>
    </message>
    <message>
        <source>Failed lines</source>
        <translation>Unbrauchbare Zeilen</translation>
    </message>
    <message>
        <source>Standing windows</source>
        <translation>Stehende Fenster</translation>
    </message>
    <message>
        <source>Time since the last reading</source>
        <translation>Zeit seit dem letzten Messwert</translation>
    </message>
    <message>
        <source>Readings of the last two minutes</source>
        <translation>Messwerte der letzten zwei Minuten</translation>
    </message>
</context>
<context>
    <name>StudyCheck</name>
    <message>
        <source>a comma is missing before this entry</source>
        <translation>vor diesem Eintrag fehlt ein Komma</translation>
    </message>
    <message>
        <source>JSON has no comments</source>
        <translation>JSON kennt keine Kommentare</translation>
    </message>
    <message>
        <source>%1 is not a JSON quote mark: use &quot; (a word processor may have changed it)</source>
        <translation>%1 ist kein JSON-Anführungszeichen: verwenden Sie &quot; (ein Textverarbeitungsprogramm hat es vielleicht geändert)</translation>
    </message>
    <message>
        <source>a comma before ] or } is not allowed</source>
        <translation>ein Komma vor ] oder } ist nicht erlaubt</translation>
    </message>
    <message>
        <source>the key %1 appears twice in this object</source>
        <translation>der Schlüssel %1 kommt in diesem Objekt zweimal vor</translation>
    </message>
    <message>
        <source>a string holds a control character such as a line break or a tab; write a line break as \n and a tab as \t</source>
        <translation>eine Zeichenkette enthält ein Steuerzeichen wie einen Zeilenumbruch oder einen Tabulator; schreiben Sie einen Zeilenumbruch als \n und einen Tabulator als \t</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>item %1 of %2</source>
        <translation>Eintrag %1 von %2</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true oder false</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>eine Zeichenkette</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>ein Array</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>%1 must be %2, not %3</source>
        <translation>%1 muss %2 sein, nicht %3</translation>
    </message>
    <message>
        <source>unknown key %1 (the keys here are: %2)</source>
        <translation>unbekannter Schlüssel %1 (die Schlüssel hier sind: %2)</translation>
    </message>
    <message>
        <source>%1 needs the key %2</source>
        <translation>%1 braucht den Schlüssel %2</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 ist leer</translation>
    </message>
    <message>
        <source>%1 holds a line break; %2</source>
        <translation>%1 enthält einen Zeilenumbruch; %2</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>die Datei</translation>
    </message>
    <message>
        <source>the language %1 is not available (available: %2)</source>
        <translation>die Sprache %1 ist nicht verfügbar (verfügbar: %2)</translation>
    </message>
    <message>
        <source>%1 is empty; it names the cushion&apos;s port as the port list shows it, a device path, or &quot;auto&quot;</source>
        <translation>%1 ist leer; es nennt den Port des Kissens, wie die Portliste ihn zeigt, einen Gerätepfad oder &quot;auto&quot;</translation>
    </message>
    <message>
        <source>%1 begins or ends with a space, which no port name has</source>
        <translation>%1 beginnt oder endet mit einem Leerzeichen, was kein Portname hat</translation>
    </message>
    <message>
        <source>%1 must be an object or null, not %2</source>
        <translation>%1 muss ein Objekt oder null sein, nicht %2</translation>
    </message>
    <message>
        <source>the code %1 is already used by %2</source>
        <translation>der Code %1 wird bereits von %2 verwendet</translation>
    </message>
    <message>
        <source>the key %1 is already used by %2</source>
        <translation>der Schlüssel %1 wird bereits von %2 verwendet</translation>
    </message>
    <message>
        <source>the code %1 must be one or more of the letters A-Z and a-z, the digits 0-9 and _, because it is written bare into every row</source>
        <translation>der Code %1 muss aus einem oder mehreren der Buchstaben A-Z und a-z, der Ziffern 0-9 und _ bestehen, weil er unverändert in jede Zeile geschrieben wird</translation>
    </message>
    <message>
        <source>a button shows one line</source>
        <translation>eine Schaltfläche zeigt eine Zeile</translation>
    </message>
    <message>
        <source>&quot;options&quot; is empty; leave out &quot;choice&quot; for a questionnaire without a choice question</source>
        <translation>&quot;options&quot; ist leer; lassen Sie &quot;choice&quot; bei einem Fragebogen ohne Auswahlfrage weg</translation>
    </message>
    <message>
        <source>an option is saved as it is shown, on one line</source>
        <translation>eine Option wird so gespeichert, wie sie angezeigt wird, in einer Zeile</translation>
    </message>
    <message>
        <source>%1 repeats item %2; a saved answer could not tell them apart</source>
        <translation>%1 wiederholt Eintrag %2; eine gespeicherte Antwort könnte sie nicht unterscheiden</translation>
    </message>
    <message>
        <source>&quot;sliders&quot; is empty; a questionnaire needs at least one slider, because a save writes one row per slider</source>
        <translation>&quot;sliders&quot; ist leer; ein Fragebogen braucht mindestens einen Schieberegler, weil beim Speichern eine Zeile pro Schieberegler geschrieben wird</translation>
    </message>
    <message>
        <source>the key %1 must be one or more of the letters A-Z and a-z, the digits 0-9 and _, because it is written bare into every row</source>
        <translation>der Schlüssel %1 muss aus einem oder mehreren der Buchstaben A-Z und a-z, der Ziffern 0-9 und _ bestehen, weil er unverändert in jede Zeile geschrieben wird</translation>
    </message>
    <message>
        <source>%1 is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59</source>
        <translation>%1 ist keine Uhrzeit im Format HH:MM:SS, von 00:00:00 bis 23:59:59</translation>
    </message>
    <message>
        <source>&quot;opens&quot; is %1, which names no questionnaire (the names are: %2)</source>
        <translation>&quot;opens&quot; ist %1, was keinen Fragebogen benennt (die Namen sind: %2)</translation>
    </message>
    <message>
        <source>&quot;opens&quot; is %1, a questionnaire this study removes</source>
        <translation>&quot;opens&quot; ist %1, ein Fragebogen, den diese Studie entfernt</translation>
    </message>
    <message>
        <source>&quot;when&quot; is %1; it must be &quot;yes&quot; or &quot;no&quot;</source>
        <translation>&quot;when&quot; ist %1; es muss &quot;yes&quot; oder &quot;no&quot; sein</translation>
    </message>
    <message>
        <source>&quot;lateUntil&quot; %1 is before the reminder&apos;s time %2; it is the latest time at which a passed reminder is still asked</source>
        <translation>&quot;lateUntil&quot; %1 liegt vor der Uhrzeit %2 der Erinnerung; es ist die späteste Uhrzeit, zu der eine verpasste Erinnerung noch gefragt wird</translation>
    </message>
    <message>
        <source>the built-in %1</source>
        <translation>der eingebaute Fragebogen %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file must hold one JSON object, { ... }</source>
        <translation>die Datei muss genau ein JSON-Objekt enthalten, { ... }</translation>
    </message>
    <message>
        <source>it is a link to nothing</source>
        <translation>sie ist ein Verweis auf nichts</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>sie kann nicht gelesen werden (%1)</translation>
    </message>
</context>
<context>
    <name>StudyMistake</name>
    <message>
        <source>The study file %1 cannot be used: %2. Please tell the research team.</source>
        <translation>Die Studiendatei %1 kann nicht verwendet werden: %2. Bitte informieren Sie das Forschungsteam.</translation>
    </message>
</context>
<context>
    <name>YesNoBox</name>
    <message>
        <source>ZELTO Research Tool</source>
        <translation>ZELTO Forschungstool</translation>
    </message>
</context>
<context>
    <name>zelto::PortPanel</name>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
</context>
</TS>
