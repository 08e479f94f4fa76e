#include "app/commandline.h"

#include "io/localfilename.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// A command line that is not understood ends the program like a wrong call of
// any other command-line tool.
constexpr int usageErrorStatus = 2;

} // namespace

CommandLineRequest readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-platform" is one unknown option, as Qt programs spell their own, not
    // eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Conways Spiel des Lebens auf einem Feld von bis zu 100 × 100 Zellen."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("DATEI"),
                                 QStringLiteral("Musterdatei (RLE, *.rle oder *.rle.gz, Plaintext, *.cells, "
                                                "oder Life 1.05/1.06, *.lif), die beim Start geöffnet wird."),
                                 QStringLiteral("[DATEI]"));

    CommandLineRequest request;
    const auto refuse = [&request](const QString &reason) {
        request.exitStatus = usageErrorStatus;
        request.message = reason + QStringLiteral("\n„cellwright --help“ zeigt, was angegeben werden kann.\n");
    };
    if (!parser.parse(arguments)) {
        refuse(parser.errorText());
        return request;
    }
    // Qt's window-system options, which --help-all would add, are not taken.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        request.exitStatus = 0;
        request.message = parser.helpText();
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.exitStatus = 0;
        request.message = QCoreApplication::applicationName() + QLatin1Char(' ')
                          + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return request;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        refuse(QStringLiteral("Zu viele Dateien: Cellwright öffnet eine Musterdatei."));
        return request;
    }
    if (!files.isEmpty()) {
        request.patternFile = files.first();
    }
    return request;
}

QStringList commandLineArguments(int argc, const char *const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << localFileNameFromBytes(QByteArray(argv[i]));
    return arguments;
}
