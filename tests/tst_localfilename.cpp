/*
 * Checks that a file name given as raw bytes survives the way into a QString and back, and that
 * opening, saving and dropped URLs reach the file those bytes name. A table of byte strings runs
 * through localFileNameFromBytes and localFileNameBytes, with Qt's own decoding as the measure.
 * The other tests use such names on a real file and in file URLs; no test depends on another.
 */
#include "io/localfilename.h"
#include "io/safefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

// File names whose bytes are not UTF-8, from the command line, a drop or a
// dialog, down to the system calls and back.
class TestLocalFileName : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryByte_data();
    void keepsEveryByte();
    void latin1NameOpensAndSaves();
    void droppedUrlNamesTheFile();
};

void TestLocalFileName::keepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8"); // Qt's own decoding gives the same text

    QTest::newRow("ASCII") << QByteArray("/tmp/muster.rle") << true;
    QTest::newRow("UTF-8 umlaut") << QByteArray("gr\xc3\xbcn.rle") << true;
    QTest::newRow("UTF-8 beyond the BMP") << QByteArray("\xf0\x9f\x98\x80.rle") << true;
    QTest::newRow("Latin-1 umlaut") << QByteArray("gr\xfcn.rle") << false;
    QTest::newRow("Latin-1 umlaut at the end") << QByteArray("/tmp/\xe4") << false;
    // The literal is split because b is a hex digit: "\x80b" would be read as one escape. The next
    // row is split for the same reason.
    QTest::newRow("lone continuation byte") << QByteArray("a\x80" "b") << false;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    // Decoded, it would be the escape of the byte 0x80: another file.
    QTest::newRow("encoded lone low surrogate") << QByteArray("\xed\xb2\x80") << false;
    QTest::newRow("sequence cut short") << QByteArray("\xe2\x82") << false;
    // By the UTF-8 scheme these bytes give 0x110000, one past the last code point, 0x10FFFF.
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("byte FF") << QByteArray("\xff\xfe") << false;
}

void TestLocalFileName::keepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);

    const QString name = localFileNameFromBytes(bytes);
    QCOMPARE(localFileNameBytes(name), bytes);
    // For well-formed UTF-8 both codings must agree in both directions, so that Qt's file classes
    // can take the same name.
    if (utf8) {
        QCOMPARE(name, QFile::decodeName(bytes));
        QCOMPARE(localFileNameBytes(name), QFile::encodeName(name));
    } else {
        // Qt's decoding loses the bytes; this one does not.
        QVERIFY(QFile::encodeName(QFile::decodeName(bytes)) != bytes);
    }
}

void TestLocalFileName::latin1NameOpensAndSaves()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QByteArray path = QFile::encodeName(directory.path()) + "/gr\xfcn.rle";
    // Created by the system call itself, so that the file exists under exactly these bytes without
    // help from the functions under test.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::write(descriptor, "bo$2bo$3o!", 10), ssize_t(10));
    QCOMPARE(::close(descriptor), 0);

    const QString name = localFileNameFromBytes(path);
    QCOMPARE(readSmallRegularFile(name), QByteArray("bo$2bo$3o!"));
    writeFileAtomically(name, "3o!");
    QCOMPARE(readSmallRegularFile(name), QByteArray("3o!"));
    // The same file, and no other beside it (which Qt could not list).
    QStringList names;
    DIR *listing = ::opendir(QFile::encodeName(directory.path()).constData());
    QVERIFY(listing);
    while (const dirent *entry = ::readdir(listing)) {
        // Names are compared as hex digits, which are plain ASCII and so lose nothing in a
        // QString: the byte FC becomes "fc".
        const QByteArray entryName(entry->d_name);
        if (entryName != "." && entryName != "..")
            names << QString::fromLatin1(entryName.toHex());
    }
    ::closedir(listing);
    QCOMPARE(names, QStringList{QString::fromLatin1(QByteArray("gr\xfcn.rle").toHex())});
}

void TestLocalFileName::droppedUrlNamesTheFile()
{
    // %FC stands for the single byte FC, which must not turn into the two bytes C3 BC of the UTF-8
    // umlaut.
    QCOMPARE(localFileNameBytes(localFileNameOfUrl(QUrl::fromEncoded("file:///tmp/gr%FCn%20x.rle"))),
             QByteArray("/tmp/gr\xfcn x.rle"));
    QCOMPARE(localFileNameOfUrl(QUrl::fromEncoded("file:///tmp/gr%C3%BCn.rle")), QStringLiteral("/tmp/grün.rle"));
    QCOMPARE(localFileNameOfUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/a b#c.rle"))), QStringLiteral("/tmp/a b#c.rle"));
}

QTEST_APPLESS_MAIN(TestLocalFileName)
#include "tst_localfilename.moc"
