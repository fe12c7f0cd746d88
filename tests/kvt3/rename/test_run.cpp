// Copying, moving and renaming on temporary folder trees: result words and
// what is on the disk afterwards.
#include "scripted.h"

#include <grid/grid_data.h>
#include <kvt3/rename/rename_list.h>
#include <kvt3/rename/run.h>
#include <rt/files.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kvt3::rename;

namespace {

// "path=content" under root; false when a file could not be written.
bool writeFiles(const QString& root, const QStringList& files) {
    // Each entry is split at its first '=', and later '=' signs stay in the content: "src/a=A"
    // writes "A" to root/src/a, and an entry without '=' writes an empty file.
    for (const QString& f : files) {
        const QString path = root + "/" + f.section('=', 0, 0);
        // Parent folders are made first; a failed mkpath is not checked here and shows up as the
        // open below failing.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.section('=', 1).toUtf8()) < 0)
            return false;
    }
    return true;
}

QString contents(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString("<none>");
}

// Rows "ypath|filey|filen|npath", "@" standing for the root, as a listing
// writes them (each remembers its source as listed).
void addRows(rt::GridData& grid, const QString& root, const QStringList& rows) {
    for (const QString& r : rows) {
        // "@" is replaced before the split on '|', so "@/src/|a|c|@/src/" gives the fields
        // root/src/, a, c and root/src/. A name such as "a\nb" survives intact because only '|'
        // separates fields.
        const QStringList f = QString(r).replace("@", root).split('|');
        // The first cell is the row's running number, rowCount()+1, and the last two cells start
        // empty.
        const int row = grid.appendRow({grid.rowCount() + 1, f[0], f[1], f[2], f[3], {}, {}});
        // The key holds the source folder and name as listed, before any run changes the cells.
        grid.setRowKey(row, QVariantList{f[0], f[1]});
    }
}

// Rows are 1-based, so this reads the "jg" cell of rows 1 to rowCount() in order.
QStringList words(const rt::GridData& grid) {
    QStringList out;
    for (int r = 1; r <= grid.rowCount(); ++r)
        out << grid.item(r, "jg").toString();
    return out;
}

// Every file below root as "path=content", sorted.
QStringList disk(const QString& root) {
    // Hidden entries are included, so a hidden leftover file shows up in the comparison.
    QStringList out;
    const QStringList all = QDir(root).entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // Entries come sorted by name, and a folder's files follow under a "name/" prefix, e.g.
    // "dst/x=A" before "src/a=A". An empty folder adds nothing, which is why run() accounts for an
    // empty dst by hand.
    for (const QString& name : all) {
        const QString path = root + "/" + name;
        if (QFileInfo(path).isDir())
            for (const QString& inner : disk(path))
                out << name + "/" + inner;
        else
            out << name + "=" + contents(path);
    }
    return out;
}

} // namespace

// Data-driven runs of runRows over temporary trees, stop conditions, and a copy that fails
// partway.
class TestRun : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the files to write, the listing rows, the move and replace flags, the
    // expected "jg" word for each row, and the expected disk listing.
    void run_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("after");
        const QStringList ab{"src/a=A", "src/b=B"};
        const QStringList abOld{"src/a=A", "src/b=B", "dst/a=old"};
        // A listed name that begins with a blank is that file, not its
        // trimmed twin.
        QTest::newRow("a name with a blank")
            << QStringList{"src/ a=A", "src/a=B"} << QStringList{"@/src/| a|x|@/dst/"} << false
            << false << QStringList{"成功"} << QStringList{"dst/x=A", "src/ a=A", "src/a=B"};
        // The second row names its own source as the target, which expects 同名 and no change.
        QTest::newRow("same folder copy")
            << ab << QStringList{"@/src/|a|c|@/src/", "@/src/|b|b|@/src/"} << false << true
            << QStringList{"成功", "同名"} << QStringList{"src/a=A", "src/b=B", "src/c=A"};
        QTest::newRow("same folder move")
            << ab << QStringList{"@/src/|a|c|@/src/", "@/src/|b|b|@/src/"} << true << true
            << QStringList{"成功", "无效"} << QStringList{"src/b=B", "src/c=A"};
        // Even with replace on, moving onto an existing file in the same folder is refused as 无效,
        // and both files stay.
        QTest::newRow("same folder move onto a file")
            << ab << QStringList{"@/src/|a|b|@/src/"} << true << true << QStringList{"无效"} << ab;
        QTest::newRow("other folder copy")
            << ab << QStringList{"@/src/|a|x|@/dst/"} << false << false << QStringList{"成功"}
            << QStringList{"dst/x=A", "src/a=A", "src/b=B"};
        QTest::newRow("copy replaces")
            << abOld << QStringList{"@/src/|a|a|@/dst/"} << false << true << QStringList{"成功"}
            << QStringList{"dst/a=A", "src/a=A", "src/b=B"};
        QTest::newRow("copy without replacing")
            << abOld << QStringList{"@/src/|a|a|@/dst/"} << false << false << QStringList{"取消"}
            << QStringList{"dst/a=old", "src/a=A", "src/b=B"};
        QTest::newRow("move onto a file")
            << abOld << QStringList{"@/src/|a|a|@/dst/"} << true << true << QStringList{"无效"}
            << QStringList{"dst/a=old", "src/a=A", "src/b=B"};
        QTest::newRow("move without replacing")
            << abOld << QStringList{"@/src/|a|a|@/dst/"} << true << false << QStringList{"取消"}
            << QStringList{"dst/a=old", "src/a=A", "src/b=B"};
        QTest::newRow("move") << ab << QStringList{"@/src/|a|a|@/dst/"} << true << true
                              << QStringList{"成功"} << QStringList{"dst/a=A", "src/b=B"};
        QTest::newRow("sub-folders made")
            << ab << QStringList{"@/src/|a|a|@/dst/x/y/"} << false << true << QStringList{"成功"}
            << QStringList{"dst/x/y/a=A", "src/a=A", "src/b=B"};
        // A replacing copy onto a file another row still reads.
        QTest::newRow("copy onto another row's source")
            << QStringList{"src/a=A", "other/b=B"}
            << QStringList{"@/src/|a|b|@/other/", "@/other/|b|b|@/dst/"} << false << true
            << QStringList{"冲突", "成功"} << QStringList{"dst/b=B", "other/b=B", "src/a=A"};
        // With replace on, two rows aimed at one target both report 冲突 and nothing is written.
        // Without replace, the first row wins and the second reports 取消.
        QTest::newRow("two rows one target")
            << ab << QStringList{"@/src/|a|x|@/dst/", "@/src/|b|x|@/dst/"} << false << true
            << QStringList{"冲突", "冲突"} << ab;
        QTest::newRow("two rows one target without replacing")
            << ab << QStringList{"@/src/|a|x|@/dst/", "@/src/|b|x|@/dst/"} << false << false
            << QStringList{"成功", "取消"} << QStringList{"dst/x=A", "src/a=A", "src/b=B"};
        // Order matters: b moves to c first, freeing b for a. In the reversed order below, a meets
        // b still present and gets 无效.
        QTest::newRow("renumbering chain")
            << ab << QStringList{"@/src/|b|c|@/src/", "@/src/|a|b|@/src/"} << true << true
            << QStringList{"成功", "成功"} << QStringList{"src/b=A", "src/c=B"};
        QTest::newRow("chain the wrong way round")
            << ab << QStringList{"@/src/|a|b|@/src/", "@/src/|b|c|@/src/"} << true << true
            << QStringList{"无效", "成功"} << QStringList{"src/a=A", "src/c=B"};
        // Each of the first six target names contains "..", ".", '/', '\\' or a newline and is 非法.
        // Only the last row copies.
        QTest::newRow("names that leave the folder")
            << ab
            << QStringList{"@/src/|a|../x|@/dst/", "@/src/|a|a/b|@/dst/",  "@/src/|a|..|@/dst/",
                           "@/src/|a|.|@/dst/",    "@/src/|a|a\\b|@/dst/", "@/src/|a|a\nb|@/dst/",
                           "@/src/|b|b|@/dst/"}
            << false << true << QStringList{"非法", "非法", "非法", "非法", "非法", "非法", "成功"}
            << QStringList{"dst/b=B", "src/a=A", "src/b=B"};
        // A folder with a "." or ".." level is 非法 even when it would resolve inside dst.
        QTest::newRow("folder levels that climb")
            << ab << QStringList{"@/src/|a|a|@/dst/../x/", "@/src/|b|b|@/dst/./"} << false << true
            << QStringList{"非法", "非法"} << ab;
        // Steps that fail midway lose nothing.
        QTest::newRow("target under a file")
            << QStringList{"src/a=A", "dst=plain"} << QStringList{"@/src/|a|a|@/dst/"} << true
            << true << QStringList{"失败"} << QStringList{"dst=plain", "src/a=A"};
        // A missing source gives 失败 both for a copy to another folder and for one in the same
        // folder.
        QTest::newRow("source gone")
            << ab << QStringList{"@/src/|gone|a|@/dst/", "@/src/|gone|c|@/src/"} << false << true
            << QStringList{"失败", "失败"} << ab;
    }
    void run() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QFETCH(bool, move);
        QFETCH(bool, replace);
        QFETCH(QStringList, words);
        QFETCH(QStringList, after);
        // The temporary tree is removed when tmp leaves scope, so cases never see each other's
        // files.
        QTemporaryDir tmp;
        QVERIFY(writeFiles(tmp.path(), files));
        // dst always exists before the run, whether or not the case wrote files into it.
        QDir().mkpath(tmp.path() + "/dst");
        rt::GridData grid(renameColumns());
        ::addRows(grid, tmp.path(), rows);
        const RunResult r = runRows(grid, {move, replace, tmp.path() + "/dst"});
        // Every case in the table must run to the end. Early stops are covered by stops().
        QCOMPARE(int(r.stop), int(RunStop::Done));
        QCOMPARE(::words(grid), words);
        QStringList expected = after;
        // An empty dst produces no line from disk(), so both sides add "dst/" for it. Example:
        // "same folder copy" expects nothing under dst, so "dst/" goes first on both sides. In
        // "target under a file", dst is a plain file, and neither side adds it.
        if (!expected.contains("dst=plain") &&
            std::none_of(expected.begin(), expected.end(),
                         [](const QString& f) { return f.startsWith("dst/"); }))
            expected.prepend("dst/"); // the empty folder
        QStringList got = disk(tmp.path());
        if (QDir(tmp.path() + "/dst").isEmpty() && QFileInfo(tmp.path() + "/dst").isDir())
            got.prepend("dst/");
        QCOMPARE(got, expected);
    }

    // Covers the stop reasons and the row each one reports.
    void stops() {
        // An empty name or folder stops the run at its row; Esc stops
        // between rows, and the filter stays until a run completes.
        QTemporaryDir tmp;
        QVERIFY(writeFiles(tmp.path(), {"src/a=A", "src/b=B"}));
        const QString t = tmp.path() + "/dst";
        QDir().mkpath(t);
        for (const auto& [rows, stop] : QList<std::pair<QStringList, RunStop>>{
                 {{"@/src/|a|a|@/dst/", "@/src/|b| |@/dst/"}, RunStop::NoName},
                 {{"@/src/|a|a|@/dst/", "@/src/|b|b| "}, RunStop::NoPath}}) {
            // Removing dst/a lets row 1 copy afresh on each pass of the loop.
            QFile::remove(t + "/a");
            rt::GridData grid(renameColumns());
            ::addRows(grid, tmp.path(), rows);
            // Presetting row 2's word shows that the row where the run stops keeps its word, while
            // row 1 before it reports 成功.
            grid.setItem(2, "jg", "找到");
            const RunResult r = runRows(grid, {false, true, t});
            QCOMPARE(int(r.stop), int(stop));
            QCOMPARE(r.row, 2);
            QCOMPARE(::words(grid), QStringList({"成功", "找到"}));
        }
        rt::GridData grid(renameColumns());
        ::addRows(grid, tmp.path(),
                  {"@/src/|a|e1|@/dst/", "@/src/|b|e2|@/dst/", "@/src/|a|e3|@/dst/"});
        filterByName(grid, "a");
        int asked = 0;
        QStringList started;
        RunHooks hooks;
        hooks.rowStarting = [&](int row) { started << QString::number(row); };
        // escapeHeld answers true on its second poll. The expected results (filtered rows 1 and 2
        // started, e1 written, e3 not) put the stop at row 2, before its copy.
        hooks.escapeHeld = [&] { return ++asked == 2; };
        const RunResult r = runRows(grid, {false, true, t}, hooks);
        QCOMPARE(int(r.stop), int(RunStop::Escape));
        QCOMPARE(started, QStringList({"1", "2"}));
        // The stopped run did not complete, so filterByName's filter is still applied.
        QCOMPARE(grid.rowCount(), 2); // still filtered
        QVERIFY(QFile::exists(t + "/e1"));
        QVERIFY(!QFile::exists(t + "/e3"));
    }

    void replacingCopyFailingMidwayKeepsTheOldTarget() {
        QTemporaryDir tmp;
        const QString target = tmp.path() + "/a.mp3";
        QVERIFY(writeFiles(tmp.path(), {"a.mp3=old"}));
        // The device serves 200000 bytes of 'x' and is built to fail partway through the copy.
        kvt::test::FailingDevice device(QByteArray(200000, 'x'), 70000);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const rt::files::Result r = rt::files::copy(device, target);
        QVERIFY(!r.ok);
        // disk() also lists hidden files, so this checks that the old content survives and that no
        // partial or temporary file remains.
        QCOMPARE(disk(tmp.path()), QStringList({"a.mp3=old"})); // no half file beside it
    }
};

KVT_REGISTER_TEST(TestRun)
#include "test_run.moc"
