#include "io/textlinereader.h"
#include "piecewisesource.h"

#include <QTest>

#include <algorithm>
#include <cstring>

// The line rules the field file is read with, fed in pieces of different
// sizes so that a line end split between two reads is covered.
class TestTextLineReader : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void stopsReadingAtCtrlZ();
    void sourceErrorsPassThrough();
};

namespace {

// Reads all lines of `bytes`, handing out at most `pieceSize` bytes per read,
// up to and including the first line that is missing ("<end>").
QStringList readAll(const QByteArray &bytes, qsizetype pieceSize)
{
    TextLineReader reader(piecewiseSource(bytes, pieceSize));
    QStringList lines;
    for (;;) {
        const std::optional<QByteArray> line = reader.readLine();
        if (!line) {
            lines << QStringLiteral("<end>");
            // An ended text stays ended.
            if (reader.readLine())
                lines << QStringLiteral("<line after the end>");
            return lines;
        }
        lines << QString::fromLatin1(*line);
    }
}

} // namespace

void TestTextLineReader::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QString end = QStringLiteral("<end>");
    QTest::newRow("empty") << QByteArray() << QStringList{end};
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QStringList{"ab", "cd", end};
    QTest::newRow("CR alone") << QByteArray("ab\rcd\r") << QStringList{"ab", "cd", end};
    QTest::newRow("no end after the last line") << QByteArray("ab\r\ncd") << QStringList{"ab", "cd", end};
    QTest::newRow("LF alone") << QByteArray("ab\ncd\n") << QStringList{"ab", "cd", end};
    QTest::newRow("mixed line ends") << QByteArray("ab\ncd\r\nef\rgh\n") << QStringList{"ab", "cd", "ef", "gh", end};
    QTest::newRow("only one LF belongs to the CR") << QByteArray("ab\r\n\ncd\r\n") << QStringList{"ab", "", "cd", end};
    QTest::newRow("LF CR is two line ends") << QByteArray("ab\n\rcd") << QStringList{"ab", "", "cd", end};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\r\n\n") << QStringList{"", "", "", "", end};
    QTest::newRow("NUL is a character") << QByteArray("a\0b\r\n", 5) << QStringList{QString::fromLatin1("a\0b", 3), end};
    QTest::newRow("Latin-1 bytes") << QByteArray("\xe4\xfc\r\n") << QStringList{QStringLiteral("äü"), end};

    const QByteArray hundred(100, '1');
    QTest::newRow("100 characters") << hundred + "\r\n2" << QStringList{hundred, "2", end};
    QTest::newRow("longer line cut at 100")
        << hundred + "345\t6\r\n7\n" + hundred + "8\n9" << QStringList{hundred, "7", hundred, "9", end};
    QTest::newRow("very long line") << QByteArray(10000, 'x') + "\r\ny"
                                    << QStringList{QString(100, u'x'), "y", end};

    QTest::newRow("Ctrl-Z ends the text") << QByteArray("ab\r\ncd\x1a" "ef\r\ngh\r\n")
                                          << QStringList{"ab", "cd", end};
    QTest::newRow("Ctrl-Z at a line start") << QByteArray("ab\r\n\x1a" "cd\r\n") << QStringList{"ab", end};
    QTest::newRow("Ctrl-Z first") << QByteArray("\x1a" "ab\r\n") << QStringList{end};
    QTest::newRow("Ctrl-Z instead of LF") << QByteArray("ab\r\x1a\ncd") << QStringList{"ab", end};
    QTest::newRow("Ctrl-Z in the skipped part")
        << hundred + "99\x1a" "9\r\nab" << QStringList{hundred, end};
}

void TestTextLineReader::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    for (const qsizetype pieceSize : {1, 2, 3, 7, 101, 1 << 20}) {
        const QStringList read = readAll(bytes, pieceSize);
        if (read != lines)
            qWarning("pieces of %lld bytes", static_cast<long long>(pieceSize));
        QCOMPARE(read, lines);
    }
}

void TestTextLineReader::stopsReadingAtCtrlZ()
{
    // A never-ending source after the Ctrl-Z must not be read again.
    int reads = 0;
    TextLineReader reader([&](char *buffer, qsizetype size) {
        ++reads;
        if (reads == 1) {
            std::memcpy(buffer, "ab\x1a", 3);
            return qsizetype(3);
        }
        std::memset(buffer, 'x', std::size_t(size));
        return size;
    });
    QCOMPARE(reader.readLine(), std::optional<QByteArray>("ab"));
    QCOMPARE(reader.readLine(), std::nullopt);
    QCOMPARE(reader.readLine(), std::nullopt);
    QCOMPARE(reads, 1);
}

void TestTextLineReader::sourceErrorsPassThrough()
{
    struct ReadFailure
    {
    };
    int reads = 0;
    TextLineReader reader([&](char *buffer, qsizetype) -> qsizetype {
        if (++reads > 1)
            throw ReadFailure();
        std::memcpy(buffer, "ab\r\ncd", 6);
        return 6;
    });
    QCOMPARE(reader.readLine(), std::optional<QByteArray>("ab"));
    QVERIFY_THROWS_EXCEPTION(ReadFailure, reader.readLine());
}

QTEST_APPLESS_MAIN(TestTextLineReader)
#include "tst_textlinereader.moc"
