/*
 * Loads and installs the translators for the interface language and takes them out again.
 * install() first calls remove(), then loads into local pointers, and hands these to the
 * application and the members once both required files have loaded. An early return therefore
 * leaves the interface in English.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zelto {

QString ownTranslationFile(const QString& language)
{
    return QStringLiteral(":/i18n/zelto_%1.qm").arg(language);
}

InterfaceLanguage::InterfaceLanguage() = default;

InterfaceLanguage::~InterfaceLanguage()
{
    remove();
}

bool InterfaceLanguage::install(QCoreApplication& app, const QString& language, QString* error)
{
    remove();
    if (language == QLatin1String("en"))
        return true;
    auto own = std::make_unique<QTranslator>();
    if (!own->load(ownTranslationFile(language))) {
        if (error)
            *error = QStringLiteral("the translation %1 is missing from the program")
                         .arg(ownTranslationFile(language));
        return false;
    }
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qtbase_") + language, qtFolder)) {
        if (error)
            *error = QStringLiteral("Qt's translation qtbase_%1.qm is missing from %2 (package "
                                    "qt6-translations-l10n)")
                         .arg(language, qtFolder);
        return false;
    }
    // The serial port's reasons (a port that cannot be opened) where Qt has them in this language.
    auto serialPort = std::make_unique<QTranslator>();
    // A missing serial port translation is no error. Both required translations have loaded by
    // here, so no later step can fail and leave a partial set installed.
    if (serialPort->load(QStringLiteral("qtserialport_") + language, qtFolder)) {
        app.installTranslator(serialPort.get());
        m_serialPort = std::move(serialPort);
    }
    app.installTranslator(qt.get());
    // Qt searches the translator installed last first, so the program's own texts win where Qt's
    // files translate the same one.
    app.installTranslator(own.get());
    m_qt = std::move(qt);
    m_own = std::move(own);
    m_language = language;
    return true;
}

void InterfaceLanguage::remove()
{
    if (m_own)
        QCoreApplication::removeTranslator(m_own.get());
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
    if (m_serialPort)
        QCoreApplication::removeTranslator(m_serialPort.get());
    m_own.reset();
    m_qt.reset();
    m_serialPort.reset();
    m_language = QStringLiteral("en");
}

} // namespace zelto
