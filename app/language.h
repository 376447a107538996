#pragma once

#include <QString>

#include <memory>

class QCoreApplication;
class QTranslator;

namespace zelto {

// The interface's language, chosen by the study alone: the operating
// system's locale never switches it, so a study's instrument reads the same
// on every laptop. English is the source text and needs no translator; any
// other language installs two: the program's own texts (compiled in from
// translations/zelto_<language>.ts) and Qt's own (Yes, No, OK, ...) from the
// system's Qt translations. Install before any window exists: widgets take
// their texts as they are built.
class InterfaceLanguage {
public:
    InterfaceLanguage();
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    // Removes the translators of an earlier language and installs those of
    // `language` (one of languagesAvailable()). Returns false and says why
    // in `error` when a translation cannot be loaded; the interface then
    // stays English, never half translated.
    bool install(QCoreApplication& app, const QString& language, QString* error = nullptr);
    // Back to English.
    void remove();

    // The language installed, "en" when none is.
    const QString& language() const { return m_language; }

private:
    QString m_language = QStringLiteral("en");
    std::unique_ptr<QTranslator> m_own;
    std::unique_ptr<QTranslator> m_qt;
    // Only where Qt has it in this language.
    std::unique_ptr<QTranslator> m_serialPort;
};

// Where the program's own translation of `language` is compiled in.
QString ownTranslationFile(const QString& language);

} // namespace zelto
