#include "program_folder.h"
#include "scripted.h"
#include "test_env.h"

#include <rt/colours.h>
#include <rt/environment.h>
#include <rt/files.h>
#include <rt/gbk.h>
#include <rt/messages.h>
#include <rt/process.h>
#include <rt/profile.h>
#include <rt/styles.h>
#include <rt/textfile.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(rt::TextEncoding)

using kvt::test::readFile;
using kvt::test::writeFile;

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    // The file dialogs' icons and type names never open a file: closing any
    // handle on a file drops this process's locks on it, as the database
    // holds them on its files in the program folder.
    void fileDialogsLeaveLocksAlone() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kvt.db-shm");
        kvt::test::writeFile(path, QByteArray("\x00\x01binary content", 16));
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 120;
        lock.l_len = 1;
        QVERIFY(::fcntl(fd, F_SETLK, &lock) == 0);
        // Whether this process still holds a POSIX lock on the file.
        struct stat st {};
        QVERIFY(::fstat(fd, &st) == 0);
        const QString inode = QString::number(st.st_ino);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        auto held = [&] {
            QFile locks("/proc/locks");
            if (!locks.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : locks.readAll().split('\n')) {
                const QStringList f = QString::fromLatin1(line).simplified().split(' ');
                if (f.size() > 5 && f[1] == "POSIX" && f[4] == pid && f[5].endsWith(':' + inode))
                    return true;
            }
            return false;
        };
        QVERIFY(held());
        const QFileInfo info(path);
        rt::fileDialogIcons()->icon(info);
        QVERIFY(!rt::fileDialogIcons()->type(info).isEmpty());
        QVERIFY(held());
        ::close(fd);
    }

    // One encoding per file, LF or CR LF, and the last line without an end.
    void readerDecodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<rt::TextEncoding>("encoding");
        const QStringList words{"cat 猫", "dog 狗", "end"};
        QTest::newRow("GBK, CR LF")
            << rt::toGbk("cat 猫\r\ndog 狗\r\nend\r\n") << words << rt::TextEncoding::Gbk;
        QTest::newRow("UTF-8, LF, last line open")
            << QString("cat 猫\ndog 狗\nend").toUtf8() << words << rt::TextEncoding::Utf8;
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF") + QString("cat 猫\r\ndog 狗\nend").toUtf8() << words
            << rt::TextEncoding::Utf8Bom;
        QTest::newRow("UTF-16 LE with BOM")
            << rt::encodeText("cat 猫\r\ndog 狗\r\nend", rt::TextEncoding::Utf16LeBom) << words
            << rt::TextEncoding::Utf16LeBom;
        // One GBK line among UTF-8-looking ones decides the whole file.
        QTest::newRow("GBK late in the file")
            << QByteArray("a\nb\n") + rt::toGbk("词库\n") << QStringList{"a", "b", "词库"}
            << rt::TextEncoding::Gbk;
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"} << rt::TextEncoding::Gbk;
        QTest::newRow("empty file") << QByteArray() << QStringList() << rt::TextEncoding::Gbk;
    }
    void readerDecodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(rt::TextEncoding, encoding);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        rt::TextReader reader(&buffer);
        QStringList got;
        QVERIFY(reader.readAll(got));
        QCOMPARE(got, lines);
        QCOMPARE(reader.encoding(), encoding);
        QString line;
        QCOMPARE(reader.readLine(line), rt::TextReader::Status::End);
    }

    // A read error is not the end of the file.
    void readerReportsErrors() {
        kvt::test::FailingDevice device("one\r\ntwo\r\nthree\r\n", 7);
        QVERIFY(device.open(QIODevice::ReadOnly));
        rt::TextReader reader(&device);
        QString line;
        QCOMPARE(reader.readLine(line), rt::TextReader::Status::Line);
        QCOMPARE(line, QString("one"));
        QCOMPARE(reader.readLine(line), rt::TextReader::Status::Line);
        QCOMPARE(line, QString("tw"));
        QCOMPARE(reader.readLine(line), rt::TextReader::Status::Error);
        QVERIFY(!reader.errorString().isEmpty());
        rt::TextReader missing(QString("/nonexistent-dir/a.txt"));
        QCOMPARE(missing.readLine(line), rt::TextReader::Status::Error);
    }

    // New files are GBK with CR LF; an append keeps what the file holds;
    // a replaced file changes only when it is closed whole.
    void writerEncodingsAndModes() {
        QTemporaryDir dir;
        rt::setProgramFolder(dir.path());
        rt::TextWriter w;
        QVERIFY(w.open("new.txt", rt::TextWriter::Mode::Append)); // relative: the program folder
        QVERIFY(w.writeLine("生词 a"));
        QVERIFY(w.close());
        QCOMPARE(readFile(dir.filePath("new.txt")), rt::toGbk("生词 a\r\n"));

        writeFile(dir.filePath("u.txt"), QString("学习\n").toUtf8());
        QVERIFY(w.open(dir.filePath("u.txt"), rt::TextWriter::Mode::Append));
        QCOMPARE(w.encoding(), rt::TextEncoding::Utf8);
        QVERIFY(w.writeLine("记录"));
        QVERIFY(w.close());
        QCOMPARE(readFile(dir.filePath("u.txt")), QString("学习\n记录\r\n").toUtf8());

        writeFile(dir.filePath("r.txt"), "old\r\n");
        QVERIFY(w.open(dir.filePath("r.txt"), rt::TextWriter::Mode::Replace));
        QVERIFY(w.writeLine("新"));
        QCOMPARE(readFile(dir.filePath("r.txt")), QByteArray("old\r\n"));
        QVERIFY(w.close());
        QCOMPARE(readFile(dir.filePath("r.txt")), rt::toGbk("新\r\n"));
        QVERIFY(!w.open("/nonexistent-dir/x.txt", rt::TextWriter::Mode::Replace));
        QVERIFY(!w.errorString().isEmpty());
        rt::setProgramFolder({});
    }

    // A file whose last line has no end, even one cut inside a character,
    // keeps its bytes: the reader shows the cut character as U+FFFD without
    // changing its mind on the encoding, and an append starts a new line.
    void cutLastLineKeptOnAppend_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<rt::TextEncoding>("encoding");
        QTest::newRow("GBK, character cut")
            << rt::toGbk("学习\r\n记录").chopped(1) << QStringList{"学习", "记\uFFFD"}
            << rt::TextEncoding::Gbk;
        QTest::newRow("UTF-8, character cut")
            << QString("学习\n记录").toUtf8().chopped(2) << QStringList{"学习", "记\uFFFD"}
            << rt::TextEncoding::Utf8;
        QTest::newRow("whole last line")
            << rt::toGbk("学习\r\n记录") << QStringList{"学习", "记录"} << rt::TextEncoding::Gbk;
    }
    void cutLastLineKeptOnAppend() {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, lines);
        QFETCH(rt::TextEncoding, encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        writeFile(path, before);
        rt::TextReader reader(path);
        QStringList got;
        QVERIFY(reader.readAll(got));
        QCOMPARE(got, lines);
        QCOMPARE(reader.encoding(), encoding);
        rt::TextWriter w;
        QVERIFY(w.open(path, rt::TextWriter::Mode::Append));
        QVERIFY(w.write(""));
        QVERIFY(w.writeLine("新词"));
        QVERIFY(w.close());
        QCOMPARE(readFile(path), before + rt::encodeText("\r\n新词\r\n", encoding));
        rt::TextReader again(path);
        got.clear();
        QVERIFY(again.readAll(got));
        QCOMPARE(got, lines + QStringList{"新词"});
        QCOMPARE(again.encoding(), encoding);
    }

    // An append after a byte-order mark alone starts the first line; after
    // half a UTF-16 unit it makes the unit whole, so what follows reads.
    void appendAfterAnOddStart_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("byte-order mark alone")
            << QByteArray("\xEF\xBB\xBF")
            << QByteArray("\xEF\xBB\xBF") + QString("新词\r\n").toUtf8() << QStringList{"新词"};
        const QByteArray odd("\xFF\xFE"
                             "a\0b",
                             5);
        QTest::newRow("UTF-16, half a unit")
            << odd
            << odd + QByteArray(1, '\0') +
                   rt::encodeText("\r\n新词\r\n", rt::TextEncoding::Utf16LeBom).mid(2)
            << QStringList{"ab", "新词"};
    }
    void appendAfterAnOddStart() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        writeFile(path, before);
        rt::TextWriter w;
        QVERIFY(w.open(path, rt::TextWriter::Mode::Append));
        QVERIFY(w.writeLine("新词"));
        QVERIFY(w.close());
        QCOMPARE(readFile(path), after);
        QStringList got;
        QVERIFY(rt::TextReader(path).readAll(got));
        QCOMPARE(got, lines);
    }

    // A log kept locked by another writer is refused, not waited for.
    void appendToALockedFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        writeFile(path, "a\r\n");
        QFile other(path);
        QVERIFY(other.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(other.handle(), LOCK_EX), 0);
        rt::TextWriter w;
        QVERIFY(!w.open(path, rt::TextWriter::Mode::Append));
        QVERIFY(!w.errorString().isEmpty());
        ::flock(other.handle(), LOCK_UN);
        QVERIFY(w.open(path, rt::TextWriter::Mode::Append));
        QVERIFY(w.writeLine("b"));
        QVERIFY(w.close());
        QCOMPARE(readFile(path), QByteArray("a\r\nb\r\n"));
    }

    // Every write says when it failed, and so does each one after it.
    void writerReportsFailures() {
        kvt::test::FailingDevice device({}, 7);
        QVERIFY(device.open(QIODevice::WriteOnly));
        rt::TextWriter w(&device, rt::TextEncoding::Gbk);
        QVERIFY(w.writeLine("abcd"));
        QVERIFY(!w.writeLine("ef"));
        QVERIFY(!w.writeLine(""));
        QVERIFY(!w.close());
        QCOMPARE(device.written, QByteArray("abcd\r\ne"));
    }

    // A replace that cannot be written out whole leaves the old file, also
    // when the disk fills only as the last buffered lines go out.
    void replaceOnAFullDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.txt");
        writeFile(path, "old\r\n");
        rt::TextWriter w;
        QVERIFY(w.open(path, rt::TextWriter::Mode::Replace));
        QVERIFY(w.writeLine(QString(100, u'x')));
        bool closed = true;
        {
            kvt::test::FileSizeLimit full(16);
            closed = w.close();
        }
        QVERIFY(!closed);
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
    }

    // Every whole-file write on a full disk says it failed and leaves the
    // old file (or none) and the source as they were, with no temporary
    // file beside them.
    void wholeWritesOnAFullDisk_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("settings") << "settings" << true;
        QTest::newRow("write whole") << "whole" << true;
        QTest::newRow("replacing copy") << "copy-replace" << true;
        QTest::newRow("new copy") << "copy-new" << false;
        QTest::newRow("move across file systems") << "move" << false;
    }
    void wholeWritesOnAFullDisk() {
        QFETCH(QString, operation);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString source = dir.filePath("s.ini");
        const QString target = dir.filePath("t.ini");
        const QByteArray big = "[a]\r\nb=" + QByteArray(8000, 'x') + "\r\n";
        const QByteArray old = "[a]\r\nb=1\r\n";
        writeFile(source, big);
        if (targetExists)
            writeFile(target, old);
        namespace f = rt::files;
        bool ok = true;
        QString why;
        {
            kvt::test::FileSizeLimit full(1024);
            if (operation == "settings") {
                ok = rt::Profile(target).write("a", "b", QString(8000, u'y'));
            } else {
                f::Result r;
                if (operation == "whole")
                    r = f::writeWhole(target, big);
                else if (operation == "copy-replace")
                    r = f::copy(source, target, f::Replace::Yes);
                else if (operation == "copy-new")
                    r = f::copy(source, target, f::Replace::No);
                else
                    r = f::moveByCopy(source, target);
                ok = r.ok;
                why = r.error;
            }
        }
        QVERIFY(!ok);
        if (operation != "settings")
            QVERIFY(!why.isEmpty());
        QCOMPARE(QFile::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readFile(target), old);
        QCOMPARE(readFile(source), big);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 targetExists ? 2 : 1);
    }

    // A move by copy puts the whole file in place, keeps its rights, removes
    // the source after, and never replaces a file that is there.
    void moveByCopy() {
        QTemporaryDir dir;
        namespace f = rt::files;
        const QString a = dir.filePath("a.mp3"), b = dir.filePath("b.mp3");
        writeFile(a, QByteArray(200000, 'a'));
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(b, "taken");
        QVERIFY(!f::moveByCopy(a, b));
        QCOMPARE(readFile(b), QByteArray("taken"));
        QVERIFY(QFile::exists(a));
        const QString c = dir.filePath("c.mp3");
        QVERIFY(f::moveByCopy(a, c));
        QVERIFY(!QFile::exists(a));
        QCOMPARE(readFile(c), QByteArray(200000, 'a'));
        QVERIFY(QFileInfo(c).permissions() & QFile::ExeOwner);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Copy, move, delete and folders on a temporary folder; relative paths
    // are the program folder's, whatever folder is current.
    void fileOperations() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        rt::setProgramFolder(dir.path());
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        namespace f = rt::files;
        writeFile(dir.filePath("a.wav"), "AAAA");
        writeFile(dir.filePath("b.wav"), "BB");
        QVERIFY(f::exists("a.wav"));
        QVERIFY(!f::copy("a.wav", "b.wav", f::Replace::No));
        QCOMPARE(readFile(dir.filePath("b.wav")), QByteArray("BB"));
        QVERIFY(f::copy("a.wav", "b.wav", f::Replace::Yes));
        QCOMPARE(readFile(dir.filePath("b.wav")), QByteArray("AAAA"));
        QVERIFY(f::copy("a.wav", "c.wav", f::Replace::No));
        QVERIFY(!f::copy("missing.wav", "d.wav", f::Replace::Yes));
        QVERIFY(!f::move("a.wav", "c.wav"));
        QVERIFY(f::move("a.wav", "moved.wav"));
        QVERIFY(!f::exists("a.wav"));
        QVERIFY(f::makeFolder("data"));
        QVERIFY(f::makeFolder("data")); // already there
        QVERIFY(!f::makeFolder("x/y"));
        writeFile(dir.filePath(".hidden"), "h");
        writeFile(dir.filePath("B.txt"), "b");
        QCOMPARE(f::list("."), QStringList({"B.txt", "b.wav", "c.wav", "moved.wav"}));
        QCOMPARE(f::list(".", {.hidden = true, .folders = true}),
                 QStringList({".hidden", "B.txt", "b.wav", "c.wav", "data", "moved.wav"}));
        QVERIFY(f::remove("c.wav"));
        QVERIFY(!f::remove("c.wav"));
        // No temporary file is left behind by the replacing copy.
        QCOMPARE(f::list(".", {.hidden = true}),
                 QStringList({".hidden", "B.txt", "b.wav", "moved.wav"}));
        QCOMPARE(f::findCaseInsensitive(dir.path(), "MOVED.WAV"), dir.filePath("moved.wav"));
        QCOMPARE(f::findCaseInsensitive(dir.path(), "Data", true), dir.filePath("data"));
        QCOMPARE(f::findCaseInsensitive(dir.path(), "data"), QString());
        QDir::setCurrent(cwd);
        rt::setProgramFolder({});
    }

    // Stored colours are BGR; codes from 0x08000000 are system colours.
    void colours_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << qint64(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue") << qint64(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("white") << qint64(0xFFFFFF) << QColor(255, 255, 255);
        const QPalette p = QGuiApplication::palette();
        QTest::newRow("code 24: tooltip background")
            << qint64(0x08000018) << p.color(QPalette::ToolTipBase);
        QTest::newRow("code 15: button face") << qint64(0x0800000F) << p.color(QPalette::Button);
        QTest::newRow("code 129: tooltip text")
            << qint64(0x08000081) << p.color(QPalette::ToolTipText);
    }
    void colours() {
        QFETCH(qint64, value);
        QFETCH(QColor, colour);
        QCOMPARE(rt::colourOf(value), colour);
        if (!rt::isSystemColourCode(value))
            QCOMPARE(rt::toBgr(colour), value);
    }

    void layoutUnits() {
        QCOMPARE(rt::unitsToPixelsX(457), 100);
        QCOMPARE(rt::unitsToPixelsY(400), 100);
        QCOMPARE(rt::positionToUnits(QPoint(100, 50)), QPoint(457, 200));
        // Every x position a screen can have comes back where it was saved.
        for (int x = 0; x < 4000; ++x)
            QCOMPARE(rt::positionFromUnits(rt::positionToUnits(QPoint(x, 77))), QPoint(x, 77));
    }

    // Top-most does not hide a shown window; opacity needs a compositor.
    void windowStyles() {
        QWidget w;
        w.show();
        rt::setTopMost(&w, true);
        QVERIFY(w.isVisible());
        QVERIFY(rt::isTopMost(&w));
        rt::setFrameless(&w, true);
        QVERIFY(w.isVisible());
        rt::setOpacity(&w, 0.5);
        QCOMPARE(rt::effectiveOpacity(&w), rt::compositorRunning() ? 0.5 : 1.0);
    }

    // Only a fault restart counts: right after one, a fault is refused and a
    // requested restart still goes ahead.
    void restartBound() {
        kvt::test::ScriptedUi ui;
        int refused = 0;
        rt::setRestartRefusal([&refused] { ++refused; });
        qputenv("KVT_RESTARTED_AT", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        QVERIFY_THROWS_EXCEPTION(rt::Halted, rt::restart(rt::RestartReason::Fault));
        QCOMPARE(refused, 1);
        QCOMPARE(ui.restarts, 0);
        QVERIFY_THROWS_EXCEPTION(kvt::test::Restarted, rt::restart(rt::RestartReason::Requested));
        QCOMPARE(ui.restarts, 1);
        qputenv("KVT_RESTARTED_AT",
                QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 61'000));
        QVERIFY_THROWS_EXCEPTION(kvt::test::Restarted, rt::restart(rt::RestartReason::Fault));
        QCOMPARE(refused, 1);
        qunsetenv("KVT_RESTARTED_AT");
        rt::setRestartRefusal({});
    }
};

KVT_REGISTER_TEST(TestFiles)
#include "test_files.moc"
