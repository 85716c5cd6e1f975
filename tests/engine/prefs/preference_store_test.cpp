/*
 * Exercises a PreferenceStore against real SQLite files in temporary folders, from plain round
 * trips to files that are damaged, locked or closed to the current user. A test writes through one
 * store, then reads back through the same store, a second connection or a reopened one, so that
 * what sits in memory can be told from what reached the file. Errors are checked by the lines a
 * captured log received, or by the exception where opening is impossible. The helpers build
 * broken, half-written or blocked files and read raw bytes back, which shows whether the store
 * altered what it was given.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

#include "tests/support/test_engine.h"
#include "tests/support/watched_sqlite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = PreferenceStore::Kind;
using ::testing::HasSubstr;

// A file that doesn't exist reads as an empty string, because the stream fails to open and yields
// nothing. The damage test leans on this: with no -wal before and none after, it compares two
// empty strings.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are written out before the next line opens the file.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

/// Runs SQL on a file through a plain connection, as another program would.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT in a helper returns from the helper alone. The calling test is marked as failed but
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// The damaged copies beside the store, by file name.
std::set<std::string> DamagedCopies(const fs::path& dir) {
    // The set's order matters to callers: a copy's name sorts before the same name with "-wal"
    // added, so the first element is the main file's copy.
    std::set<std::string> names;
    for (const auto& file : fs::directory_iterator(dir)) {
        std::string name = file.path().filename().string();
        if (name.starts_with("prefs.sqlite3.damaged-")) {
            names.insert(name);
        }
    }
    return names;
}

/// The error lines a log received.
std::vector<std::string> ErrorLines(const test::LogCapture& capture) {
    std::vector<std::string> errors;
    for (const LogLine& line : capture.Lines()) {
        if (line.kind == LogKind::Error) {
            errors.push_back(line.message);
        }
    }
    return errors;
}

// Returns the log it was given, so that a LogCapture can be built from it in one expression, with
// the echo to stderr already off.
Log& QuietLog(Log& log) {
    log.SetEchoToStderr(false);
    return log;
}

// Each call of Open() makes another connection to the same file, which is how the tests play a
// second program or a restart. The members' order counts: capture_ is built from log_, so log_ has
// to be declared before it.
class PreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(dir_.Path(), log_); }
    fs::path File() const { return dir_.Path() / "prefs.sqlite3"; }
    std::vector<std::string> Errors() const { return ErrorLines(capture_); }

    test::TempDir dir_;
    Log log_;
    test::LogCapture capture_{QuietLog(log_)};
};

TEST_F(PreferenceStoreTest, EveryKindRoundTripsExactlyAcrossReopen) {
    const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // The values are ones that a detour through decimal text or a careless comparison would
    // change. 16777217 is 2^24 + 1, which a float can't hold, so the literal is already 16777216
    // and that is what must come back.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f};
    // The text with a NUL inside needs its length of 10 (3 + 1 + 6). Built from the literal alone
    // it would end at the NUL and test nothing. The same goes for the 4 bytes of the odd key
    // below.
    const std::vector<std::string> texts = {"", "plain", "\xe4\xbd\xa0\xe5\xa5\xbd \xc3\xa9",
                                            std::string("nul\0inside", 10),
                                            std::string(100000, 'x')};
    // Keys are parameters, never SQL: quotes, NULs and the empty key are ordinary keys.
    const std::vector<std::string> oddKeys = {"", "'; DROP TABLE prefs; --",
                                              std::string("k\0ey", 4)};
    {
        auto store = Open();
        for (std::size_t i = 0; i < ints.size(); ++i) {
            store->SetInt("int" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store->SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            store->SetString("text" + std::to_string(i), texts[i]);
        }
        for (const std::string& key : oddKeys) {
            store->SetString(key, "odd:" + key);
        }
        store->SetString("nullView", std::string_view());  // a view without a buffer
        store->Save();
    }
    // The first store was destroyed at the end of the block, so everything read from here on comes
    // from the file. The defaults 7, 7.0f and "default" are not among the stored values, so a lost
    // key can't pass as a match.
    auto store = Open();
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float value = store->GetFloat("float" + std::to_string(i), 7.0f);
        // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString("text" + std::to_string(i), "default"), texts[i]) << i;
    }
    for (const std::string& key : oddKeys) {
        EXPECT_EQ(store->GetString(key), "odd:" + key);
    }
    // A view without a buffer is the empty key as well, so it finds the value stored under "":
    // "odd:" plus nothing.
    EXPECT_EQ(store->GetString(std::string_view()), "odd:");
    EXPECT_TRUE(store->HasKey("text0"));  // the empty text is a value, not an absent key
    EXPECT_TRUE(store->HasKey("nullView"));

    std::vector<PreferenceStore::Entry> entries = store->Entries();
    // 4 ints, 8 floats, 5 texts, 3 odd keys and the one under "nullView" make 21. A smaller count
    // would mean that two keys had fallen together, for example by being cut at a NUL.
    ASSERT_EQ(entries.size(), ints.size() + floats.size() + texts.size() + oddKeys.size() + 1);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    auto entry = store->Find("float0");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, Kind::Float);
    // The raw text is the short form of the float. Widened to a double first, 0.1f would print as
    // 0.10000000149.
    EXPECT_EQ(entry->rawValue, "0.1");
    EXPECT_EQ(store->Find("float1")->rawValue, "-0");
    EXPECT_EQ(store->Find("float6")->rawValue, "-inf");
    EXPECT_EQ(store->Find("int2")->rawValue, "-2147483648");
    EXPECT_EQ(store->Find("text3")->rawValue, texts[3]);
    EXPECT_TRUE(Errors().empty());
}

// Setting a key replaces both its value and its kind, and a getter of another kind converts
// nothing: it returns the caller's default. So the int 3 reads as 2.5f through GetFloat, and the
// float 3.0f as -5 through GetInt.
TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
    auto store = Open();
    store->SetString("key", "12");
    EXPECT_EQ(store->GetInt("key", -5), -5);  // a text of digits is not an integer
    EXPECT_EQ(store->GetFloat("key", 2.5f), 2.5f);
    store->SetInt("key", 3);
    EXPECT_EQ(store->GetString("key", "none"), "none");
    EXPECT_EQ(store->GetFloat("key", 2.5f), 2.5f);
    store->SetFloat("key", 3.0f);
    EXPECT_EQ(store->GetInt("key", -5), -5);
    EXPECT_EQ(store->GetFloat("key"), 3.0f);
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->Find("key")->kind, Kind::Float);

    // Reopening checks that the kind is in the file too. 3.0 is the telling value: an SQLite
    // column with numeric affinity would turn it into the integer 3, and the key would come back
    // as another kind.
    store.reset();
    EXPECT_EQ(Open()->Find("key")->kind, Kind::Float);
}

TEST_F(PreferenceStoreTest, AbsentKeysReadAsDefaultsAndDeletionsLast) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->Find("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 1000), 1000);
    EXPECT_EQ(store->GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    // Deleting an absent key does nothing and is no error; the empty error list at the end of the
    // test covers this call too.
    store->DeleteKey("missing");

    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    // There is no Save() before this. Closing the store is enough for the writes and the deletion
    // to last.
    store.reset();

    store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->GetInt("b", 9), 9);
    store->SetInt("after", 1);  // the store goes on working after a clear
    store.reset();

    store = Open();
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetInt("after"), 1);
    EXPECT_TRUE(Errors().empty());
}

/// Makes a store at `file` holding key_a = 1 and key_b = 2, closed; returns its bytes.
std::string TwoKeyStore(const fs::path& file) {
    Log log;
    log.SetEchoToStderr(false);
    auto store = PreferenceStore::Open(file.parent_path(), log);
    store->SetInt("key_a", 1);
    store->SetInt("key_b", 2);
    // The store must be closed before its bytes are read. The last connection's close folds the
    // -wal into the main file, and until then the rows may be missing from it.
    store.reset();
    return ReadBytes(file);
}

// `make` gets a path at which nothing exists yet, in an empty folder, and leaves the damaged file
// there. It is a plain function pointer, so the lambdas can't capture anything.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const fs::path& file) {
         WriteBytes(
             file, std::string("this is not a database\0\xff\x01", 25) + std::string(5000, '\x7f'));
         // A -wal beside the garbage must move aside together with it. Left in place, it would lie
         // next to the fresh store under the name SQLite looks for.
         WriteBytes(file.string() + "-wal", "stale journal");
     }},
    {"a foreign table",
     [](const fs::path& file) {
         // This is a sound SQLite file, and its table even has the name prefs with columns key and
         // value. Only the declaration differs, so a check of names alone would take it for a
         // store.
         RunSql(file, "CREATE TABLE prefs (key, value); INSERT INTO prefs VALUES ('GEMS', 5);");
     }},
    {"a store of another schema version",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK "
                "(typeof(value) IN ('text', 'real') OR (typeof(value) = 'integer' AND value "
                "BETWEEN -2147483648 AND 2147483647))) WITHOUT ROWID; PRAGMA user_version = 2;");
     }},
    {"a store whose header gives a schema format SQLite does not know",
     [](const fs::path& file) {
         std::string bytes = TwoKeyStore(file);
         bytes[47] = 9;  // the schema format number (offset 44, big-endian) is 1 to 4
         WriteBytes(file, bytes);
     }},
    {"a store whose rows are out of order (writes to it would be lost)",
     [](const fs::path& file) {
         std::string bytes = TwoKeyStore(file);
         // The new key has the same 5 bytes in length, so the page layout stays valid and only the
         // order breaks: key_z now stands before key_b. A search that trusts the order can then
         // miss rows that are there.
         bytes.replace(bytes.find("key_a"), 5, "key_z");
         WriteBytes(file, bytes);
     }},
    {"a store whose header asks for a later file format (SQLite would open it read-only)",
     [](const fs::path& file) {
         std::string bytes = TwoKeyStore(file);
         bytes[18] = 3;  // the write version: 1 or 2
         WriteBytes(file, bytes);
     }},
    {"a truncated store",
     [](const fs::path& file) {
         {
             // The inner block closes the store before the file is cut, so that the rows are in
             // the main file. 500 values of 100 bytes are 50,000 bytes of text, and half the file
             // takes many of them away while the header still gives the full size.
             Log log;
             log.SetEchoToStderr(false);
             auto store = PreferenceStore::Open(file.parent_path(), log);
             for (int i = 0; i < 500; ++i) {
                 store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             store->Save();
         }
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
    for (const DamageCase& damage : kDamageCases) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        fs::path file = dir.Path() / "prefs.sqlite3";
        damage.make(file);
        // The bytes have to be taken before Open(), which moves the files. They are what the
        // copies are compared with afterwards.
        std::string before = ReadBytes(file);
        bool hadWal = fs::exists(file.string() + "-wal");
        std::string walBefore = ReadBytes(file.string() + "-wal");
        Log log;
        test::LogCapture capture(QuietLog(log));

        auto store = PreferenceStore::Open(dir.Path(), log);
        std::set<std::string> copies = DamagedCopies(dir.Path());
        ASSERT_EQ(copies.size(), hadWal ? 2u : 1u);
        // The first name in sorted order is the main file's copy; with a -wal, the second is that
        // name plus "-wal".
        fs::path aside = dir.Path() / *copies.begin();
        EXPECT_EQ(ReadBytes(aside), before);
        EXPECT_EQ(ReadBytes(aside.string() + "-wal"), walBefore);
        std::vector<std::string> errors = ErrorLines(capture);
        ASSERT_EQ(errors.size(), 1u);
        // The closing quote is part of the check. The copy's path begins with the store's own
        // path, so without the quote the copy's name alone would satisfy it.
        EXPECT_THAT(errors[0], HasSubstr(file.string() + "\""));
        EXPECT_THAT(errors[0], HasSubstr(aside.string()));

        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("GEMS", 12);
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(dir.Path(), log)->GetInt("GEMS"), 12);
        EXPECT_EQ(ErrorLines(capture).size(), 1u);  // the fresh store opens cleanly
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedOpenKeepsTheFirstDamagedCopy) {
    WriteBytes(File(), "first damaged file, long enough to be read as a header...........");
    Open();
    // The result of Open() is dropped at once, so the fresh store is closed by now and its file
    // can be overwritten with the second damage. Both copies must survive, which needs a different
    // name for each.
    WriteBytes(File(), "second damaged file, long enough to be read as a header..........");
    Open();
    std::set<std::string> copies = DamagedCopies(dir_.Path());
    ASSERT_EQ(copies.size(), 2u);
    std::multiset<std::string> contents;
    for (const std::string& name : copies) {
        contents.insert(ReadBytes(dir_.Path() / name).substr(0, 6));
    }
    EXPECT_EQ(contents, (std::multiset<std::string>{"first ", "second"}));
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(PreferenceStoreTest, ReadsSeeWritesOfAnotherConnectionAtOnce) {
    auto game = Open();
    auto tool = Open();
    // Reading before the other connection writes gives the store a chance to remember the answer.
    // A value cached here would show up as a stale 1000 two lines below.
    EXPECT_EQ(game->GetInt("GEMS", 1000), 1000);
    tool->SetInt("GEMS", 5);
    EXPECT_EQ(game->GetInt("GEMS", 1000), 5);
    tool->DeleteAll();
    EXPECT_FALSE(game->HasKey("GEMS"));
}

/// Another program holding the store file's write lock.
class WriteLock : public test::SqliteWriteLock {
public:
    // Checks at once that the lock was obtained. Without it the writes would simply succeed, and a
    // test about blocked writes would be testing something else.
    explicit WriteLock(const fs::path& file) : SqliteWriteLock(file) { EXPECT_TRUE(Held()); }
};

/// What another process reads from the file: key = value lines, sorted.
std::string FileContents(const fs::path& dir) {
    // The second store gets a log of its own, so nothing it reports counts among the error lines
    // of the calling test.
    Log log;
    log.SetEchoToStderr(false);
    std::string text;
    for (const PreferenceStore::Entry& entry : PreferenceStore::Open(dir, log)->Entries()) {
        text += entry.key + " = " + entry.rawValue + "\n";
    }
    return text;
}

// Blocks the file in two ways and expects the same of both: writes succeed from the caller's view,
// reads show them, the file stays as it was, and WriteUnsaved() later writes the lot. GEMS goes
// from 5 to "first", 6 and then 4, changing kind on the way, so the end result is right only if
// the order is kept.
TEST_F(PreferenceStoreTest, WritesALockedOrFullStoreCantTakeAreKeptInOrderAndWrittenLater) {
    test::WatchedSqlite sqlite;
    enum class Block { Lock, FullDisk };
    for (Block block : {Block::Lock, Block::FullDisk}) {
        SCOPED_TRACE(block == Block::Lock ? "locked" : "full disk");
        test::TempDir dir;
        Log log;
        test::LogCapture capture(QuietLog(log));
        auto store = PreferenceStore::Open(dir.Path(), log);
        store->SetInt("GEMS", 5);
        store->SetInt("OLD", 1);
        store->SetInt("GONE", 2);
        const std::string before = FileContents(dir.Path());
        // Takes the count after the set-up, whose own opens and writes may have slept. Comparing
        // with it later shows that the blocked writes returned without waiting, so a game frame
        // would not stall on them.
        const int sleeps = sqlite.Sleeps();
        std::optional<WriteLock> lock;
        if (block == Block::Lock) {
            lock.emplace(dir.Path() / "prefs.sqlite3");
        }
        sqlite.SetDiskFull(block == Block::FullDisk);

        store->SetString("GEMS", "first");
        store->SetInt("GEMS", 6);
        store->DeleteKey("OLD");
        {
            PreferenceStore::Transaction purchase = store->BeginTransaction();
            store->SetInt("GEMS", 4);
            store->SetString("buy_item3", "owned");
            store->DeleteKey("GONE");
            // Commit() reports success although the file is blocked: the transaction as a whole
            // has joined the writes kept in memory.
            EXPECT_TRUE(purchase.Commit());
        }
        store->SetFloat("SPEED", 1.5f);
        EXPECT_TRUE(store->HasUnsavedWrites());
        EXPECT_FALSE(store->WriteUnsaved());  // still blocked
        // No write waited: the busy timeout played no part.
        EXPECT_EQ(sqlite.Sleeps(), sleeps);

        // The store reads what it kept; the file holds none of it.
        EXPECT_EQ(store->GetInt("GEMS"), 4);
        EXPECT_FALSE(store->HasKey("OLD"));
        EXPECT_FALSE(store->HasKey("GONE"));
        EXPECT_EQ(store->GetString("buy_item3"), "owned");
        // Keys sort by byte, so the capitals of GEMS and SPEED come before buy_item3. OLD and GONE
        // are still in the file but must not be listed, since their deletions are among the kept
        // writes.
        const std::string kept = "GEMS = 4\nSPEED = 1.5\nbuy_item3 = owned\n";
        std::string shown;
        for (const PreferenceStore::Entry& entry : store->Entries()) {
            shown += entry.key + " = " + entry.rawValue + "\n";
        }
        EXPECT_EQ(shown, kept);
        sqlite.SetDiskFull(false);
        lock.reset();
        // The block has to be lifted before the file is read. The old contents also show that
        // lifting it writes nothing by itself; that takes WriteUnsaved().
        EXPECT_EQ(FileContents(dir.Path()), before);

        // One error line told of it; the next retry writes everything at once.
        std::vector<std::string> errors = ErrorLines(capture);
        // Five direct or committed steps and a failed retry were blocked, yet there is one line,
        // which names the key of the first blocked write.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("\"GEMS\""));
        EXPECT_THAT(errors[0], HasSubstr(block == Block::Lock ? "database is locked"
                                                              : "database or disk is full"));
        EXPECT_TRUE(store->WriteUnsaved());
        EXPECT_FALSE(store->HasUnsavedWrites());
        EXPECT_EQ(FileContents(dir.Path()), kept);
        EXPECT_TRUE(capture.Contains("Wrote the preferences kept in memory"));
        EXPECT_EQ(ErrorLines(capture).size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, ClosingWritesWhatWasKeptOrSaysWhatIsLost) {
    auto store = Open();
    {
        WriteLock lock(File());
        store->SetInt("GEMS", 6);
        store->DeleteAll();
        store->SetInt("RACES", 3);
    }
    store.reset();  // quitting: the lock has gone meanwhile
    // The three kept writes are replayed in order: GEMS is set, everything is deleted, RACES is
    // set. Were the DeleteAll() applied last, the file would be empty; were it skipped, GEMS would
    // still be there.
    EXPECT_EQ(FileContents(dir_.Path()), "RACES = 3\n");

    store = Open();
    WriteLock lock(File());
    store->SetInt("GEMS", 7);
    store->Close();  // waits a little, in vain
    // Nothing is left pending after a failed close, because the write was given up. The error line
    // is then the only trace of it.
    EXPECT_FALSE(store->HasUnsavedWrites());
    ASSERT_EQ(Errors().size(), 3u);  // kept at the first write of each lock, then lost
    EXPECT_THAT(Errors()[2], HasSubstr("\"GEMS\""));
    EXPECT_THAT(Errors()[2], HasSubstr("lost"));
}

TEST_F(PreferenceStoreTest, NaNIsRefusedAndLeavesThePreviousValue) {
    auto store = Open();
    store->SetInt("GEMS", 5);
    // SQLite turns a NaN into NULL, so it could not be read back as the float it was. The write is
    // refused outright and, unlike a blocked one, is not kept for a later try.
    store->SetFloat("GEMS", std::nanf(""));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("NaN"));
    EXPECT_EQ(store->GetInt("GEMS"), 5);
    EXPECT_FALSE(store->HasUnsavedWrites());
}

TEST_F(PreferenceStoreTest, ATransactionKeepsAllItsWritesOrNone) {
    auto store = Open();
    store->SetInt("GEMS", 1000);
    store->SetInt("OLD", 1);
    {
        // This transaction is never committed, so leaving the block rolls it back: GEMS returns to
        // 1000, buy_item3 vanishes and the deleted OLD is there again.
        PreferenceStore::Transaction dropped = store->BeginTransaction();
        EXPECT_TRUE(store->InTransaction());
        store->SetInt("GEMS", 750);
        store->SetString("buy_item3", "owned");
        store->DeleteKey("OLD");
        // The store itself reads what the transaction wrote.
        EXPECT_EQ(store->GetInt("GEMS"), 750);
        EXPECT_FALSE(store->HasKey("OLD"));
        // Another program sees nothing of it yet.
        EXPECT_EQ(Open()->GetInt("GEMS"), 1000);
    }
    EXPECT_FALSE(store->InTransaction());
    EXPECT_EQ(store->GetInt("GEMS"), 1000);
    EXPECT_FALSE(store->HasKey("buy_item3"));
    EXPECT_TRUE(store->HasKey("OLD"));

    PreferenceStore::Transaction kept = store->BeginTransaction();
    store->SetInt("GEMS", 750);
    store->SetString("buy_item3", "owned");
    store->Save();  // no checkpoint inside a transaction, and no error
    EXPECT_TRUE(kept.Commit());
    // A transaction commits once. A second call returns false and logs no error.
    EXPECT_FALSE(kept.Commit());
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("GEMS"), 750);
    EXPECT_EQ(reopened->GetString("buy_item3"), "owned");
    EXPECT_TRUE(Errors().empty());
}

// An inner transaction can be dropped without harm to the outer one, as B shows. Committing it
// only hands its writes to the outer one, which still decides: D is committed inside and lost when
// the outer one ends uncommitted.
TEST_F(PreferenceStoreTest, NestedTransactionsCommitIntoTheOuterOne) {
    auto store = Open();
    {
        PreferenceStore::Transaction outer = store->BeginTransaction();
        store->SetInt("A", 1);
        {
            PreferenceStore::Transaction undone = store->BeginTransaction();
            store->SetInt("B", 2);
        }
        {
            PreferenceStore::Transaction handedOn = store->BeginTransaction();
            store->SetInt("C", 3);
            EXPECT_TRUE(handedOn.Commit());
        }
        EXPECT_TRUE(store->InTransaction());
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store->GetInt("A"), 1);
    EXPECT_FALSE(store->HasKey("B"));
    EXPECT_EQ(store->GetInt("C"), 3);
    {
        // Both live in one block, and C++ destroys them in reverse order, so the inner one ends
        // before the outer one rolls back.
        PreferenceStore::Transaction outer = store->BeginTransaction();
        PreferenceStore::Transaction inner = store->BeginTransaction();
        store->SetInt("D", 4);
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_FALSE(store->HasKey("D"));
    EXPECT_FALSE(store->InTransaction());
}

TEST_F(PreferenceStoreTest, AFailedWriteRollsItsWholeTransactionBack) {
    auto store = Open();
    store->SetInt("GEMS", 1000);
    PreferenceStore::Transaction transaction = store->BeginTransaction();
    store->SetInt("GEMS", 750);
    // The refused NaN spoils the whole transaction, not just its own key. Otherwise the price
    // would be paid, 1000 down to 750, without the item being stored.
    store->SetFloat("buy_item3", std::nanf(""));
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(store->InTransaction());
    EXPECT_EQ(store->GetInt("GEMS"), 1000);
    // One line for the refused value, then one for the rollback.
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_THAT(Errors()[1], HasSubstr("Rolled back"));

    // The next transaction starts afresh.
    PreferenceStore::Transaction next = store->BeginTransaction();
    store->SetInt("GEMS", 750);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(Open()->GetInt("GEMS"), 750);
}

/// Runs `open` as the user "nobody" when the tests run as root (root ignores file modes, so a
/// file root may not use is one of another user), as the current user otherwise; the folder and
/// the store file are handed to that user first. Returns what `open` returned.
std::string AsAnotherUser(const fs::path& dir, const std::function<std::string()>& open) {
    if (geteuid() != 0) {
        return open();
    }
    constexpr uid_t kNobody = 65534;
    // Only these two change hands. A -wal in the folder stays root's, so its file mode decides
    // what the other user may do with it.
    for (const fs::path& path : {dir, dir / "prefs.sqlite3"}) {
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    // The child has a copy of this process's memory, so it can call `open` with its captures, but
    // nothing it changes there comes back. The outcome has to travel through the pipe.
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string outcome = "could not become nobody";
        // The order is forced: once setuid has given up root, the process may no longer change its
        // groups.
        if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            outcome = open();
        }
        ssize_t written = write(pipeEnds[1], outcome.data(), outcome.size());
        // _exit skips destructors and exit handlers. An ordinary return would have the child run
        // the rest of the tests a second time.
        _exit(written == std::ssize(outcome) ? 0 : 1);
    }
    // The parent must close its own writing end, or read() below would never report the end of the
    // data and the loop would hang.
    close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return outcome;
}

// `block` returns a path because the file at fault need not be the store file: it may be the -wal
// or the folder. The error has to name both the store and that path.
struct AccessCase {
    const char* name;
    /// Makes the store unusable; returns the file the error must name.
    fs::path (*block)(const fs::path& file);
    const char* reason;
};

const AccessCase kAccessCases[] = {
    {"the store file can't be read",
     [](const fs::path& file) {
         fs::permissions(file, fs::perms::none);
         return file;
     },
     "Permission denied"},
    {"a read-only -wal was left behind",
     [](const fs::path& file) {
         fs::path wal = file.string() + "-wal";
         fs::permissions(wal,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return wal;
     },
     "Permission denied"},
    {"the folder can't be written",
     [](const fs::path& file) {
         // Reading and entering the folder stay allowed, so the store file can still be found and
         // opened. What fails is creating files beside it.
         fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
         RunSql(file, "SELECT 1");  // the last connection's close folds the -wal in
         return file.parent_path();
     },
     "Permission denied"},
};

/// Writes a store holding GEMS = 250 and leaves it as a killed game does, with its -wal.
void KilledStore(const fs::path& dir) {
    test::TempDir running;
    Log log;
    log.SetEchoToStderr(false);
    auto store = PreferenceStore::Open(running.Path(), log);
    store->SetInt("GEMS", 250);
    // Copies while the store is still open. Closing it would fold the -wal into the main file and
    // remove it, and no trace of a killed game would be left.
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
        fs::copy_file(running.Path() / name, dir / name);
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCantBeOpenedIsReportedAndLeftAsItIs) {
    for (const AccessCase& access : kAccessCases) {
        SCOPED_TRACE(access.name);
        test::TempDir dir;
        KilledStore(dir.Path());
        fs::path file = dir.Path() / "prefs.sqlite3";
        std::string before = ReadBytes(file);
        std::string walBefore = ReadBytes(file.string() + "-wal");
        fs::path named = access.block(file);

        // The outcome is returned as text, either "opened" or the error's message, because this
        // may run in a child process, where a failed EXPECT would not reach the test.
        std::string outcome = AsAnotherUser(dir.Path(), [&] {
            Log log;
            log.SetEchoToStderr(false);
            try {
                PreferenceStore::Open(dir.Path(), log);
                return std::string("opened");
            } catch (const PreferenceError& e) {
                return std::string(e.what());
            }
        });
        EXPECT_THAT(outcome, HasSubstr("\"" + file.string() + "\""));
        EXPECT_THAT(outcome, HasSubstr("\"" + named.string() + "\""));
        EXPECT_THAT(outcome, HasSubstr(access.reason));
        EXPECT_TRUE(DamagedCopies(dir.Path()).empty());

        // Access is given back before the bytes are compared and the store is opened again. That
        // last open must find GEMS = 250, so neither the file nor its -wal may have lost anything.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(file), before);
        if (fs::exists(file.string() + "-wal")) {
            EXPECT_EQ(ReadBytes(file.string() + "-wal"), walBefore);
            fs::permissions(file.string() + "-wal", fs::perms::owner_read | fs::perms::owner_write);
        }
        EXPECT_EQ(PreferenceStore::Open(dir.Path(), log_)->GetInt("GEMS"), 250);
    }
}

TEST_F(PreferenceStoreTest, AFolderWhereAStoreFileBelongsIsNotDamage) {
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-journal"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        // The folder has something in it, so that moving or clearing it away would show in the
        // check for "inside" below.
        fs::create_directories(dir.Path() / name / "inside");
        try {
            PreferenceStore::Open(dir.Path(), log_);
            // Records the failure without leaving the test, unlike FAIL(), so the remaining names
            // are still tried.
            ADD_FAILURE() << "opened";
        } catch (const PreferenceError& e) {
            EXPECT_THAT(e.what(), HasSubstr((dir.Path() / name).string() + "\""));
            EXPECT_THAT(e.what(), HasSubstr("is a folder"));
        }
        EXPECT_TRUE(fs::exists(dir.Path() / name / "inside"));
        EXPECT_TRUE(DamagedCopies(dir.Path()).empty());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferenceStoreTest, AnUnusableDataFolderThrowsWithItsPath) {
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // even for root, whom file modes would not stop.
    WriteBytes(dir_.Path() / "file", "x");
    fs::path dataDir = dir_.Path() / "file" / "data";
    try {
        PreferenceStore::Open(dataDir, log_);
        FAIL() << "no error";
    } catch (const PreferenceError& e) {
        EXPECT_THAT(e.what(), HasSubstr(dataDir.string()));
    }
}

}  // namespace
}  // namespace engine
