#include "app/terminal/commandline.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The English and the German manual page, as the build makes them, against
// the command line the program really reads: both describe every option it
// takes and no other, and have the same sections and entries.
class TestManualPages : public QObject
{
    Q_OBJECT

private slots:
    void everyOptionIsInBothPages_data();
    void everyOptionIsInBothPages();
    void pagesNameOnlyTheOptionsOfTheCommandLine_data();
    void pagesNameOnlyTheOptionsOfTheCommandLine();
    void bothPagesHaveTheSameParts();
};

namespace {

const QString englishPage = QStringLiteral(CELLWRIGHT_MANUAL_PAGES "/en/cellwright.1");
const QString germanPage = QStringLiteral(CELLWRIGHT_MANUAL_PAGES "/cellwright.1");

QString pageText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The options of `cellwright --help`, "-h" and "--help" alike, in the
// order of the help. Each line of the help's option list starts with two
// blanks and the option's names, then two blanks or more and its
// description.
QStringList commandLineOptions()
{
    const CommandLineRequest help = readCommandLine({QStringLiteral("cellwright"), QStringLiteral("--help")});
    static const QRegularExpression name(QStringLiteral("-{1,2}[a-z][a-z-]*"));
    QStringList options;
    for (const QString &line : help.message.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("  -")))
            continue;
        const QString names = line.trimmed().section(QStringLiteral("  "), 0, 0);
        for (auto matches = name.globalMatch(names); matches.hasNext();)
            options << matches.next().captured();
    }
    return options;
}

// How troff source writes an option: every hyphen as "\-".
QString inTroff(const QString &option)
{
    return QString(option).replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

} // namespace

void TestManualPages::everyOptionIsInBothPages_data()
{
    QTest::addColumn<QString>("option");
    const QStringList options = commandLineOptions();
    // The window's own, the terminal's and Qt's help and version options.
    QVERIFY2(options.size() >= 18, qPrintable(options.join(QLatin1Char(' '))));
    for (const QString &option : options)
        QTest::newRow(qPrintable(option)) << option;
}

void TestManualPages::everyOptionIsInBothPages()
{
    QFETCH(QString, option);
    for (const QString &page : {englishPage, germanPage}) {
        const QString text = pageText(page);
        QVERIFY2(!text.isEmpty(), qPrintable(page));
        static const QRegularExpression notAName(QStringLiteral("[a-z\\\\-]"));
        // The option as a word of its own, not the start of a longer one.
        bool found = false;
        for (qsizetype at = text.indexOf(inTroff(option)); at >= 0 && !found;
             at = text.indexOf(inTroff(option), at + 1)) {
            const qsizetype end = at + inTroff(option).size();
            found = end == text.size() || !notAName.match(text.mid(end, 1)).hasMatch();
        }
        QVERIFY2(found, qPrintable(page));
    }
}

void TestManualPages::pagesNameOnlyTheOptionsOfTheCommandLine_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << englishPage;
    QTest::newRow("German") << germanPage;
}

void TestManualPages::pagesNameOnlyTheOptionsOfTheCommandLine()
{
    QFETCH(QString, page);
    QSet<QString> named;
    static const QRegularExpression option(QStringLiteral("\\\\-\\\\-[a-z]+(?:\\\\-[a-z]+)*"));
    const QString text = pageText(page);
    for (auto matches = option.globalMatch(text); matches.hasNext();)
        named << matches.next().captured().remove(QLatin1Char('\\'));
    QSet<QString> known;
    for (const QString &name : commandLineOptions()) {
        if (name.startsWith(QStringLiteral("--")))
            known << name;
    }
    QCOMPARE(named, known);
}

void TestManualPages::bothPagesHaveTheSameParts()
{
    // Sections, option entries and feature bullets, line by line in the
    // same order, as the pages translate each other.
    const auto parts = [](const QString &path) {
        QStringList macros;
        for (const QString &line : pageText(path).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral(".SH")))
                macros << QStringLiteral(".SH");
            else if (line.startsWith(QStringLiteral(".TP")) || line.startsWith(QStringLiteral(".IP")))
                macros << line;
        }
        return macros;
    };
    const QStringList english = parts(englishPage);
    QVERIFY(english.count(QStringLiteral(".SH")) >= 7);
    QCOMPARE(english, parts(germanPage));
}

QTEST_GUILESS_MAIN(TestManualPages)
#include "tst_manualpages.moc"
