/*
 * Turns the bytes of a study file into a Study, or into the one mistake that stands first in the
 * file. checkStudy() parses the bytes and has a StudyChecker walk the JSON with Nodes, which pair
 * the path that leads to a value's offset with the name a message gives it. The checker starts
 * from a copy of the base study and overwrites what the file gives, questionnaires before
 * reminders, because reminders refer to them. Its readers note a mistake and carry on;
 * checkStudy() then picks the earliest by offset and drops the half-read study.
 */
#include "questionnaire/studycheck.h"

#include "base/timeofday.h"
#include "questionnaire/jsonpositions.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <vector>

namespace zelto {

namespace {

// Width of a questionnaire window whose content a research team wrote.
constexpr int DefinedQuestionnaireWidth = 530;

// A value being checked: where it is in the text and how a message names it.
struct Node {
    // Keys and array indexes from the root down, with the indexes as decimal text; an empty path
    // is the whole document.
    JsonPath path;
    QString label;

    // The label is the key alone, without its parents; the line and column of the message tell
    // which object is meant.
    Node key(const QString& name) const { return {path + QStringList{name}, quoted(name)}; }
    Node item(int index) const
    {
        // The path counts from 0 and the label from 1: item(0) of the sliders has the path
        // questionnaires, role name, sliders, "0" and is called item 1.
        return {path + QStringList{QString::number(index)},
            QCoreApplication::translate("StudyCheck", "item %1 of %2")
                .arg(QString::number(index + 1), label)};
    }
    static QString quoted(const QString& text) { return jsonQuoted(text); }
};

// Words both halves of "must be X, not Y". For X, isKind() passes a default value of the wanted
// type, so the wording may depend on the type alone: a wanted Bool reads "true or false".
QString kindOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QCoreApplication::translate("StudyCheck", "true or false");
    case QJsonValue::Double:
        return QCoreApplication::translate("StudyCheck", "a number");
    case QJsonValue::String:
        return QCoreApplication::translate("StudyCheck", "a string");
    case QJsonValue::Array:
        return QCoreApplication::translate("StudyCheck", "an array");
    case QJsonValue::Object:
        return QCoreApplication::translate("StudyCheck", "an object");
    case QJsonValue::Undefined:
        break;
    }
    return QCoreApplication::translate("StudyCheck", "nothing");
}

bool isName(const QString& text)
{
    // [A-Za-z0-9_], not letters of every script: these names go bare into
    // the rows that analyses read. Checked without a regular expression (see
    // base/timeofday.h), as the study may be read on any thread.
    if (text.isEmpty())
        return false;
    // "sleep_2" passes, while "sleep-2", "sleep 2" and "é" do not.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'_';
    });
}

bool isTimeOfDay(const QString& text)
{
    return parseTimeOfDay(text).isValid();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Checks one study file's JSON, collecting every mistake with its offset;
// the one a person meets first in the file is the one reported.
class StudyChecker {
public:
    // `base` fills what the file leaves out; null while the built-in study itself is read.
    StudyChecker(const JsonPositions& positions, const Study* base)
        : m_positions(positions)
        , m_base(base)
    {
    }

    // Adds to m_found and m_unreadable without clearing them, so each file needs its own checker.
    // The study returned is complete only if first() is empty afterwards.
    Study check(const QJsonObject& top);

    struct Found {
        qsizetype offset = 0;
        QString what;
    };
    // The first mistake in the file, if any.
    std::optional<Found> first() const
    {
        if (m_found.empty())
            return std::nullopt;
        // m_found is in the order of checking, not of the file: a mistake in "language" is noted
        // before one in "reminders" even if the reminders are written above it. Of several
        // mistakes at one offset, min_element gives the one noted first.
        return *std::min_element(m_found.begin(), m_found.end(),
            [](const Found& a, const Found& b) { return a.offset < b.offset; });
    }

private:
    // A name used once across the study (a code, a slider key): where it is
    // written, -1 when it comes from the built-in study.
    struct NameUse {
        QString name;
        QuestionnaireRole role;
        qsizetype offset = -1;
    };

    std::optional<StudyQuestionnaire> readQuestionnaire(
        const QJsonObject& object, const Node& node, QuestionnaireRole role);
    std::optional<StudyReminder> readReminder(
        const QJsonValue& value, const Node& node, const Study& study);
    // `repeated` tells the mistake, with %1 for the name and %2 for its first user.
    void checkUnique(std::vector<NameUse> uses, const QString& repeated);

    void atValue(const Node& node, const QString& what)
    {
        // A negative offset becomes 0, the start of the text, so that what is stored can always be
        // turned into a line and column.
        m_found.push_back({std::max<qsizetype>(0, m_positions.valueOffset(node.path)), what});
    }
    // Marks the key itself, for mistakes where the name is wrong whatever its value.
    void atKey(const Node& node, const QString& what)
    {
        m_found.push_back({std::max<qsizetype>(0, m_positions.keyOffset(node.path)), what});
    }
    // Notes the mistake itself, so a caller that gets false only has to leave the value alone.
    bool isKind(const QJsonValue& value, QJsonValue::Type type, const Node& node)
    {
        if (value.type() == type)
            return true;
        // The three texts go into one arg call, so a percent sign in a label taken from the file
        // is not filled in by a later one.
        atValue(node,
            QCoreApplication::translate("StudyCheck", "%1 must be %2, not %3")
                .arg(node.label, kindOf(QJsonValue(type)), kindOf(value)));
        return false;
    }
    // Returns whether every key is a known one.
    bool onlyKeys(const QJsonObject& object, const Node& node, const QStringList& known)
    {
        bool allKnown = true;
        // Goes through the whole object and notes each unknown key; the order of iteration does
        // not matter, since first() goes by offset.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key())) {
                allKnown = false;
                atKey(node.key(it.key()),
                    QCoreApplication::translate(
                        "StudyCheck", "unknown key %1 (the keys here are: %2)")
                        .arg(jsonQuoted(it.key()), known.join(QStringLiteral(", "))));
            }
        }
        return allKnown;
    }
    // A required key. When the object has an unknown key, that is most
    // likely the required one misspelt, and the only mistake told.
    bool has(const QJsonObject& object, const Node& node, const QString& key, bool allKnown)
    {
        if (object.contains(key))
            return true;
        // For {"cod": "A"} onlyKeys() has already reported "cod", so a missing "code" is not told
        // as well. The questionnaire is still refused, because the unknown key counts as a
        // mistake.
        if (allKnown)
            atValue(node,
                QCoreApplication::translate("StudyCheck", "%1 needs the key %2")
                    .arg(node.label, jsonQuoted(key)));
        return false;
    }
    // A string that shows something: not empty and, when `oneLine`, without a line break.
    std::optional<QString> readText(
        const QJsonValue& value, const Node& node, bool oneLine, const QString& why = {})
    {
        // An empty result means the mistake has been noted. `why` ends the sentence about a line
        // break, so callers that pass `oneLine` as true give it too.
        if (!isKind(value, QJsonValue::String, node))
            return std::nullopt;
        const QString text = value.toString();
        if (text.isEmpty()) {
            atValue(node, QCoreApplication::translate("StudyCheck", "%1 is empty").arg(node.label));
            return std::nullopt;
        }
        if (oneLine && hasLineBreak(text)) {
            atValue(node,
                QCoreApplication::translate("StudyCheck", "%1 holds a line break; %2")
                    .arg(node.label, why));
            return std::nullopt;
        }
        return text;
    }
    // `notAName` tells the mistake, with %1 for the name as written.
    std::optional<QString> readName(
        const QJsonValue& value, const Node& node, const QString& notAName)
    {
        if (!isKind(value, QJsonValue::String, node))
            return std::nullopt;
        const QString name = value.toString();
        if (!isName(name)) {
            atValue(node, notAName.arg(jsonQuoted(name)));
            return std::nullopt;
        }
        return name;
    }

    // Text read without a base is the built-in study's own; with a base it is the research team's,
    // even when it equals the built-in wording, and StudyText carries that difference on to the
    // translations.
    StudyText textFrom(const QString& value) const { return {value, m_base == nullptr}; }

    // Neither the positions nor the base is owned; both must outlive the checker.
    const JsonPositions& m_positions;
    const Study* m_base;
    // Its size also tells whether a stretch of checking went well: readQuestionnaire() and
    // readReminder() compare it before and after.
    std::vector<Found> m_found;
    // Roles whose questionnaire the file gives with a mistake: already
    // reported, so not reported again as removed.
    std::array<bool, QuestionnaireRoleCount> m_unreadable{};
};

// Questionnaires must be settled before reminders are read: readReminder() looks up the
// questionnaire it opens in the study built so far, and in m_unreadable. The other keys do not
// depend on each other.
Study StudyChecker::check(const QJsonObject& top)
{
    Study study;
    if (m_base) {
        study = *m_base;
        // The name is the one thing not inherited. Language, port, break question, questionnaires
        // and reminders stay as in the base until the file replaces them.
        study.name.clear();
    }
    const Node root{{}, QCoreApplication::translate("StudyCheck", "the file")};
    // "$schema" lets an editor find the schema that checks the file as it is typed.
    onlyKeys(top, root,
        {QStringLiteral("$schema"), QStringLiteral("study"), QStringLiteral("language"),
            QStringLiteral("questionnaires"), QStringLiteral("breakQuestion"),
            QStringLiteral("reminders"), QStringLiteral("port")});

    // Only the kind is checked; the value is not kept.
    if (top.contains(QStringLiteral("$schema")))
        isKind(top.value(QStringLiteral("$schema")), QJsonValue::String,
            root.key(QStringLiteral("$schema")));

    if (top.contains(QStringLiteral("study"))) {
        const Node node = root.key(QStringLiteral("study"));
        if (isKind(top.value(QStringLiteral("study")), QJsonValue::String, node))
            study.name = top.value(QStringLiteral("study")).toString();
    }

    if (top.contains(QStringLiteral("language"))) {
        const Node node = root.key(QStringLiteral("language"));
        const QJsonValue value = top.value(QStringLiteral("language"));
        if (isKind(value, QJsonValue::String, node)) {
            if (languagesAvailable().contains(value.toString())) {
                study.language = value.toString();
            } else {
                atValue(node,
                    QCoreApplication::translate(
                        "StudyCheck", "the language %1 is not available (available: %2)")
                        .arg(jsonQuoted(value.toString()),
                            languagesAvailable().join(QStringLiteral(", "))));
            }
        }
    }

    if (top.contains(QStringLiteral("port"))) {
        const Node node = root.key(QStringLiteral("port"));
        const QJsonValue value = top.value(QStringLiteral("port"));
        if (isKind(value, QJsonValue::String, node)) {
            const QString port = value.toString();
            // Tested first, so that a port of spaces alone is called empty and not one with a
            // space at its end. A name with outer white space is refused, not trimmed: " COM3" is
            // a mistake.
            if (port.trimmed().isEmpty())
                atValue(node,
                    QCoreApplication::translate("StudyCheck",
                        "%1 is empty; it names the cushion's port as the port list "
                        "shows it, a device path, or \"auto\"")
                        .arg(node.label));
            else if (port.trimmed() != port)
                atValue(node,
                    QCoreApplication::translate(
                        "StudyCheck", "%1 begins or ends with a space, which no port name has")
                        .arg(node.label));
            else
                study.port = port;
        }
    }

    // Filled from two sides, first with the names the file gives and then with those of the
    // questionnaires kept from the base, before checkUnique() compares them all.
    std::vector<NameUse> codes;
    std::vector<NameUse> keys;
    if (top.contains(QStringLiteral("questionnaires"))) {
        const Node node = root.key(QStringLiteral("questionnaires"));
        const QJsonValue value = top.value(QStringLiteral("questionnaires"));
        if (isKind(value, QJsonValue::Object, node)) {
            const QJsonObject questionnaires = value.toObject();
            onlyKeys(questionnaires, node, roleNames());
            for (QuestionnaireRole role : AllQuestionnaireRoles) {
                const QString name = roleName(role);
                if (!questionnaires.contains(name))
                    continue;
                auto& slot = study.questionnaires[static_cast<int>(role)];
                // Emptied before the value is looked at, so null removes the questionnaire and a
                // value of the wrong kind does not leave the base's one in its place. A role the
                // file does not mention never gets here and keeps the base's questionnaire.
                slot.reset();
                const Node entry = node.key(name);
                const QJsonValue given = questionnaires.value(name);
                if (given.isNull())
                    continue;
                if (!given.isObject()) {
                    atValue(entry,
                        QCoreApplication::translate(
                            "StudyCheck", "%1 must be an object or null, not %2")
                            .arg(entry.label, kindOf(given)));
                    m_unreadable[static_cast<int>(role)] = true;
                    continue;
                }
                slot = readQuestionnaire(given.toObject(), entry, role);
                if (!slot) {
                    // An empty slot alone looks like a removal, so the difference is written down
                    // here for readReminder().
                    m_unreadable[static_cast<int>(role)] = true;
                    continue;
                }
                // The loop goes by role, which need not be the order in the file. The offset lets
                // checkUnique() restore that order and blame the later use.
                codes.push_back({slot->definition.type, role,
                    m_positions.valueOffset(entry.key(QStringLiteral("code")).path)});
                const Node sliders = entry.key(QStringLiteral("sliders"));
                // The index into sliderQuestions is also the index in the file's array, because
                // readQuestionnaire() returns a questionnaire only if each item was read and
                // appended.
                for (qsizetype i = 0; i < slot->definition.sliderQuestions.size(); ++i) {
                    keys.push_back({slot->definition.sliderQuestions[i].key, role,
                        m_positions.valueOffset(
                            sliders.item(int(i)).key(QStringLiteral("key")).path)});
                }
            }
        }
    }
    // The questionnaires kept from the built-in study take part in the
    // uniqueness of codes and keys as well.
    if (m_base) {
        // An absent or wrongly typed "questionnaires" gives an empty object here, so all the
        // base's questionnaires take part. One the file mentions is left out, so a file may
        // rewrite a questionnaire and keep its code, but may not use the code of one that stays.
        const QJsonObject given = top.value(QStringLiteral("questionnaires")).toObject();
        for (QuestionnaireRole role : AllQuestionnaireRoles) {
            const auto& slot = study.questionnaires[static_cast<int>(role)];
            if (!slot || given.contains(roleName(role)))
                continue;
            codes.push_back({slot->definition.type, role, -1});
            for (const SlideQuestion& question : slot->definition.sliderQuestions)
                keys.push_back({question.key, role, -1});
        }
    }
    // Codes and slider keys are compared separately: a code may equal a key.
    checkUnique(std::move(codes),
        QCoreApplication::translate("StudyCheck", "the code %1 is already used by %2"));
    checkUnique(std::move(keys),
        QCoreApplication::translate("StudyCheck", "the key %1 is already used by %2"));

    if (top.contains(QStringLiteral("breakQuestion"))) {
        const Node node = root.key(QStringLiteral("breakQuestion"));
        if (const auto question = readText(top.value(QStringLiteral("breakQuestion")), node, false))
            study.breakQuestion = textFrom(*question);
    }

    if (top.contains(QStringLiteral("reminders"))) {
        // Giving the key replaces the whole list and adds nothing to the base's: an empty array
        // means a study without reminders, while leaving the key out keeps the base's.
        study.reminders.clear();
        const Node node = root.key(QStringLiteral("reminders"));
        const QJsonValue value = top.value(QStringLiteral("reminders"));
        if (isKind(value, QJsonValue::Array, node)) {
            const QJsonArray reminders = value.toArray();
            for (qsizetype i = 0; i < reminders.size(); ++i) {
                if (auto reminder = readReminder(reminders.at(i), node.item(int(i)), study))
                    study.reminders.append(*reminder);
            }
        }
    } else {
        // The built-in reminders of a questionnaire the file removes go with
        // it: nothing opens a removed questionnaire.
        study.reminders.removeIf(
            [&study](const StudyReminder& r) { return !study.questionnaire(r.opens); });
    }
    return study;
}

// Reads the whole questionnaire even after a mistake, so that each one is noted, and returns
// nothing if there was any. The caller therefore never sees a definition with gaps.
std::optional<StudyQuestionnaire> StudyChecker::readQuestionnaire(
    const QJsonObject& object, const Node& node, QuestionnaireRole role)
{
    const QString code = QStringLiteral("code");
    const QString button = QStringLiteral("button");
    const QString intro = QStringLiteral("intro");
    const QString choice = QStringLiteral("choice");
    const QString sliders = QStringLiteral("sliders");
    const QString breakTimes = QStringLiteral("breakTimes");
    const std::size_t mistakesBefore = m_found.size();
    const bool allKnown
        = onlyKeys(object, node, {code, button, intro, choice, sliders, breakTimes});

    StudyQuestionnaire questionnaire;
    // Goes by who wrote the questionnaire, not by its content: an exact copy of the built-in one
    // in a study file is not built in.
    questionnaire.builtIn = m_base == nullptr;
    QuestionnaireDefinition& definition = questionnaire.definition;
    if (has(object, node, code, allKnown)) {
        if (const auto name = readName(object.value(code), node.key(code),
                QCoreApplication::translate("StudyCheck",
                    "the code %1 must be one or more of the letters A-Z and a-z, the digits 0-9 "
                    "and _, because it is written bare into every row")))
            definition.type = *name;
    }
    if (has(object, node, button, allKnown)) {
        if (const auto text = readText(object.value(button), node.key(button), true,
                QCoreApplication::translate("StudyCheck", "a button shows one line")))
            questionnaire.button = textFrom(*text);
    }
    // Optional, and checked for its kind only, so unlike the texts that go through readText() it
    // may be empty.
    if (object.contains(intro) && isKind(object.value(intro), QJsonValue::String, node.key(intro)))
        definition.intro = object.value(intro).toString();

    // The choice question as a whole may be left out, but once "choice" is given both its keys are
    // required.
    if (object.contains(choice)) {
        const Node choiceNode = node.key(choice);
        if (isKind(object.value(choice), QJsonValue::Object, choiceNode)) {
            const QJsonObject choiceObject = object.value(choice).toObject();
            const QString question = QStringLiteral("question");
            const QString options = QStringLiteral("options");
            const bool choiceKeysKnown = onlyKeys(choiceObject, choiceNode, {question, options});
            if (has(choiceObject, choiceNode, question, choiceKeysKnown)) {
                if (const auto text
                    = readText(choiceObject.value(question), choiceNode.key(question), false))
                    definition.choiceQuestion = *text;
            }
            if (has(choiceObject, choiceNode, options, choiceKeysKnown)) {
                const Node optionsNode = choiceNode.key(options);
                const QJsonValue value = choiceObject.value(options);
                if (isKind(value, QJsonValue::Array, optionsNode)) {
                    const QJsonArray array = value.toArray();
                    if (array.isEmpty()) {
                        atValue(optionsNode,
                            QCoreApplication::translate("StudyCheck",
                                "\"options\" is empty; leave out \"choice\" for a "
                                "questionnaire without a choice question"));
                    }
                    for (qsizetype i = 0; i < array.size(); ++i) {
                        const Node item = optionsNode.item(int(i));
                        const auto text = readText(array.at(i), item, true,
                            QCoreApplication::translate(
                                "StudyCheck", "an option is saved as it is shown, on one line"));
                        if (!text)
                            continue;
                        // For "Yes", "No", "Yes" the third item finds index 0, and the message
                        // says that item 3 repeats item 1. An item skipped above would shift this
                        // count, but its own mistake stands earlier in the file and is the one
                        // reported.
                        const qsizetype earlier = definition.choices.indexOf(*text);
                        if (earlier >= 0) {
                            atValue(item,
                                QCoreApplication::translate("StudyCheck",
                                    "%1 repeats item %2; a saved answer could not "
                                    "tell them apart")
                                    .arg(item.label, QString::number(earlier + 1)));
                        }
                        // A repeated option is appended too; the noted mistake already ensures
                        // that this definition is not returned.
                        definition.choices.append(*text);
                    }
                }
            }
        }
    }

    if (has(object, node, sliders, allKnown)) {
        const Node slidersNode = node.key(sliders);
        const QJsonValue value = object.value(sliders);
        if (isKind(value, QJsonValue::Array, slidersNode)) {
            const QJsonArray array = value.toArray();
            if (array.isEmpty()) {
                atValue(slidersNode,
                    QCoreApplication::translate("StudyCheck",
                        "\"sliders\" is empty; a questionnaire needs at least one "
                        "slider, because a save writes one row per slider"));
            }
            for (qsizetype i = 0; i < array.size(); ++i) {
                const Node item = slidersNode.item(int(i));
                // The skipped item leaves sliderQuestions shorter than the array, which does no
                // harm: the mistake just noted keeps the definition from being returned.
                if (!isKind(array.at(i), QJsonValue::Object, item))
                    continue;
                const QJsonObject slider = array.at(i).toObject();
                const QString key = QStringLiteral("key");
                const QString text = QStringLiteral("text");
                const bool sliderKeysKnown = onlyKeys(slider, item, {key, text});
                SlideQuestion question;
                if (has(slider, item, key, sliderKeysKnown)) {
                    if (const auto name = readName(slider.value(key), item.key(key),
                            QCoreApplication::translate("StudyCheck",
                                "the key %1 must be one or more of the letters A-Z and a-z, the "
                                "digits 0-9 and _, because it is written bare into every row")))
                        question.key = *name;
                }
                if (has(slider, item, text, sliderKeysKnown)) {
                    if (const auto shown = readText(slider.value(text), item.key(text), false))
                        question.question = *shown;
                }
                // Appended even if its key or text could not be read, since such a definition is
                // dropped at the end of the method.
                definition.sliderQuestions.append(question);
            }
        }
    }

    if (object.contains(breakTimes)
        && isKind(object.value(breakTimes), QJsonValue::Bool, node.key(breakTimes)))
        definition.asksBreakTimes = object.value(breakTimes).toBool();

    // Compares counts instead of testing whether m_found is empty, as it may hold mistakes from
    // other parts of the file. With 2 before and 2 now this questionnaire is good; with 3 it is
    // not.
    if (m_found.size() != mistakesBefore)
        return std::nullopt;

    // Taken from the base, not from the study being built, where check() has already emptied this
    // role's slot.
    const StudyQuestionnaire* builtIn = m_base ? m_base->questionnaire(role) : nullptr;
    if (!m_base) {
        const QSize size = builtInWindowSize(role);
        definition.width = size.width();
        definition.height = size.height();
    } else if (builtIn && sameContent(definition, builtIn->definition)) {
        definition.width = builtIn->definition.width;
        definition.height = builtIn->definition.height;
    } else {
        definition.width = DefinedQuestionnaireWidth;
        definition.height = 0;
    }
    return questionnaire;
}

// `study` must already hold the file's questionnaires. As with a questionnaire, all mistakes are
// noted and one is enough to return nothing.
std::optional<StudyReminder> StudyChecker::readReminder(
    const QJsonValue& value, const Node& node, const Study& study)
{
    if (!isKind(value, QJsonValue::Object, node))
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QString time = QStringLiteral("time");
    const QString question = QStringLiteral("question");
    const QString opens = QStringLiteral("opens");
    const QString when = QStringLiteral("when");
    const QString skip = QStringLiteral("skipIfSavedToday");
    const QString late = QStringLiteral("lateUntil");
    const std::size_t mistakesBefore = m_found.size();
    const bool allKnown = onlyKeys(object, node, {time, question, opens, when, skip, late});

    StudyReminder reminder;
    if (has(object, node, time, allKnown)
        && isKind(object.value(time), QJsonValue::String, node.key(time))) {
        // Stored before it is checked, because the comparison with "lateUntil" below reads it and
        // tests it again.
        reminder.time = object.value(time).toString();
        if (!isTimeOfDay(reminder.time)) {
            atValue(node.key(time),
                QCoreApplication::translate(
                    "StudyCheck", "%1 is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59")
                    .arg(jsonQuoted(reminder.time)));
        }
    }
    if (has(object, node, question, allKnown)) {
        if (const auto text = readText(object.value(question), node.key(question), false))
            reminder.question = textFrom(*text);
    }
    if (has(object, node, opens, allKnown)
        && isKind(object.value(opens), QJsonValue::String, node.key(opens))) {
        const QString name = object.value(opens).toString();
        // On success the role goes straight into the reminder, and the lookup below depends on it;
        // an unknown name must therefore not reach that branch.
        if (!roleFromName(name, &reminder.opens)) {
            atValue(node.key(opens),
                QCoreApplication::translate("StudyCheck",
                    "\"opens\" is %1, which names no questionnaire (the names are: %2)")
                    .arg(jsonQuoted(name), roleNames().join(QStringLiteral(", "))));
        } else if (!study.questionnaire(reminder.opens)
            && !m_unreadable[static_cast<int>(reminder.opens)]) {
            // The slot is empty both for a removed questionnaire and for one with a mistake. If a
            // questionnaire's code is wrong and a reminder opens it, only the code is reported; if
            // the file sets it to null, the reminder is the mistake.
            atValue(node.key(opens),
                QCoreApplication::translate(
                    "StudyCheck", "\"opens\" is %1, a questionnaire this study removes")
                    .arg(jsonQuoted(name)));
        }
    }
    // Required although the struct has a default: the file has to say which answer opens the
    // questionnaire.
    if (has(object, node, when, allKnown)
        && isKind(object.value(when), QJsonValue::String, node.key(when))) {
        const QString answer = object.value(when).toString();
        if (answer == QLatin1String("yes") || answer == QLatin1String("no")) {
            reminder.opensOnYes = answer == QLatin1String("yes");
        } else {
            atValue(node.key(when),
                QCoreApplication::translate(
                    "StudyCheck", "\"when\" is %1; it must be \"yes\" or \"no\"")
                    .arg(jsonQuoted(answer)));
        }
    }
    if (object.contains(skip) && isKind(object.value(skip), QJsonValue::Bool, node.key(skip)))
        reminder.skipIfSavedToday = object.value(skip).toBool();
    // Left out, it stays empty. An empty string in the file is not the same as leaving it out, as
    // it goes through the time check.
    if (object.contains(late) && isKind(object.value(late), QJsonValue::String, node.key(late))) {
        reminder.lateUntil = object.value(late).toString();
        if (!isTimeOfDay(reminder.lateUntil)) {
            atValue(node.key(late),
                QCoreApplication::translate(
                    "StudyCheck", "%1 is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59")
                    .arg(jsonQuoted(reminder.lateUntil)));
        } else if (isTimeOfDay(reminder.time) && reminder.lateUntil < reminder.time) {
            // Both are HH:MM:SS, so their texts sort as the times do.
            atValue(node.key(late),
                QCoreApplication::translate("StudyCheck",
                    "\"lateUntil\" %1 is before the reminder's time %2; it is the "
                    "latest time at which a passed reminder is still asked")
                    .arg(jsonQuoted(reminder.lateUntil), jsonQuoted(reminder.time)));
        }
    }

    // Reached with a possibly half-filled reminder, which must not get into the study.
    if (m_found.size() != mistakesBefore)
        return std::nullopt;
    return reminder;
}

// `repeated` comes already translated, so one method serves codes and keys. With a built-in "A" at
// -1 and the file's "A" at 120, the built-in one sorts first and owns the name, and the mistake is
// placed at 120.
void StudyChecker::checkUnique(std::vector<NameUse> uses, const QString& repeated)
{
    // Built-in names first, then the file's in the order they are written:
    // the later of two equal names is the mistake.
    std::stable_sort(uses.begin(), uses.end(),
        [](const NameUse& a, const NameUse& b) { return a.offset < b.offset; });
    // The pointers lead into `uses`, so nothing may be sorted, added or removed from here on.
    QHash<QString, const NameUse*> owners;
    for (const NameUse& use : uses) {
        if (use.name.isEmpty())
            continue;
        // value() gives null for a name not met yet.
        if (const NameUse* owner = owners.value(use.name)) {
            // A negative offset marks a name that is not in the file, so the message says that its
            // owner is built in; otherwise a person would search the file for it in vain.
            const QString where = owner->offset < 0
                ? QCoreApplication::translate("StudyCheck", "the built-in %1")
                      .arg(roleName(owner->role))
                : roleName(owner->role);
            // Raised to 0 because two questionnaires kept from the base could share a name, and
            // neither has a place in the file.
            m_found.push_back(
                {std::max<qsizetype>(0, use.offset), repeated.arg(jsonQuoted(use.name), where)});
            // The first user stays the owner: of the same key at 50, 90 and 200, the last two are
            // both reported against the one at 50, and first() tells the one at 90.
            continue;
        }
        owners.insert(use.name, &use);
    }
}

} // namespace

// `base` is null only for reading the built-in study itself. The checks run from coarse to fine,
// and each relies on the one before: there is text, it parses, it is an object, its content fits.
StudyLoad checkStudy(const QString& path, const QByteArray& bytes, const Study* base)
{
    StudyLoad load;
    // Sets the mistake and returns a copy of `load`, so that each failing path can end in a single
    // return.
    auto mistake = [&](TextPosition at, const QString& what) {
        load.mistake = StudyMistake{path, at.line, at.column, what};
        return load;
    };
    // A lone UTF-8 byte order mark is compared separately because trimmed() removes only white
    // space.
    if (bytes.trimmed().isEmpty() || bytes == "\xEF\xBB\xBF")
        return mistake({}, QCoreApplication::translate("StudyCheck", "the file is empty"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // jsonSlip() is asked first for a place and wording of its own; Qt's error text is used
        // only when it finds nothing.
        if (const auto slip = jsonSlip(bytes, error.offset))
            return mistake(textPosition(bytes, slip->offset), slip->what);
        return mistake(textPosition(bytes, error.offset), error.errorString());
    }
    // Built only after the parse has succeeded, and declared before the checker, which keeps a
    // reference to it.
    const JsonPositions positions(bytes);
    if (!document.isObject()) {
        return mistake(positions.position(positions.valueOffset({})),
            QCoreApplication::translate(
                "StudyCheck", "the file must hold one JSON object, { ... }"));
    }
    StudyChecker checker(positions, base);
    load.study = checker.check(document.object());
    std::optional<StudyChecker::Found> found = checker.first();
    // A flaw found while locating positions competes with the checker's mistakes by offset and
    // wins a tie: a flaw at 40 is told over a mistake at 40, but not over one at 30.
    if (const auto& flaw = positions.flaw(); flaw && (!found || flaw->offset <= found->offset))
        found = StudyChecker::Found{flaw->offset, flaw->what};
    if (found) {
        // Drops what was read, so a caller that overlooks the mistake gets a default study and not
        // a mixture of the file and the base.
        load.study = Study();
        return mistake(positions.position(found->offset), found->what);
    }
    // Without a base the path and bytes stay empty, and that is how fromFile() tells the built-in
    // study from a team's.
    if (base) {
        load.study.filePath = path;
        load.study.fileBytes = bytes;
    }
    return load;
}

} // namespace zelto
