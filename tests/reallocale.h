#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <clocale>
#include <initializer_list>

// Tests in the locales users really have. Qt sets the C library's locale
// from the environment when the application object is made, as it does at
// the program's start; a locale that is not generated on the machine falls
// back to "C" without a word, which would hide every fault that only a real
// locale shows. These helpers make such a test fail instead.

// The locale the environment names for numbers: LC_ALL, else LC_NUMERIC,
// else LANG; empty when none is set.
inline QString namedNumberLocale()
{
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Empty when the C library works in the locale the environment names for
// numbers; otherwise what is wrong.
inline QString localeProblem()
{
    const QString named = namedNumberLocale();
    const QString inForce = QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr));
    if (named.isEmpty() || named == inForce)
        return {};
    return QStringLiteral("The locale %1 is missing (the C library works in %2). Generate it: "
                          "scripts/cellwright.sh test does, or locale-gen after enabling it in /etc/locale.gen.")
        .arg(named, inForce);
}

// Fails the test when the locale the environment names is not really in force.
#define REQUIRE_REAL_LOCALE()                                                                                        \
    do {                                                                                                             \
        const QString problem = localeProblem();                                                                     \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                            \
    } while (false)

// The text a number shows in the user's locale: `comma` under German
// settings, `point` under English and C ones.
inline QString forUsersSeparator(const QString &comma, const QString &point)
{
    return namedNumberLocale().startsWith(QLatin1String("de")) ? comma : point;
}

// The locales a user has, for a table of rows "locale".
inline void addUsersLocales()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// Runs the named test functions of this test program in a process of its
// own whose environment names only `locale`, as a desktop does for the
// program; fails the calling test with the child's output unless all of them
// pass.
inline void verifyInLocale(const QString &locale, const QStringList &functions)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_TIME", "LC_CTYPE", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), functions);
    QVERIFY2(process.waitForFinished(60000), "the test process under another locale did not finish");
    const QByteArray output = process.readAll();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());
}
