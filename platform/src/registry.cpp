// The registry kept in an SQLite file.
//
// One connection per process, guarded by a mutex, reopened whenever the
// environment names another file. The file uses SQLite's rollback journal:
// every change runs in a BEGIN IMMEDIATE transaction, so writers from several
// processes queue on the database lock (busy timeout) instead of failing or
// overwriting each other, and readers never have to upgrade a lock.
#include "plat/registry.h"
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::reg {

namespace {

// How long SQLite keeps retrying while another process holds the lock. After these ten seconds the
// statement fails, and the caller sees Status::Failed.
constexpr int kBusyTimeoutMs = 10000;

// Runs at each opening of a database, so every statement must be harmless when repeated.
// UNIQUE(parent, fold) allows one subkey per name whatever its case, and seq remembers the order
// in which values were added.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    "  key INTEGER NOT NULL,"
    "  seq INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY(key, fold));"
    // The first four roots are keys 1 to 4, in the order of Root.
    "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES"
    "  (1, 0, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('hkey_local_machine' AS BLOB)),"
    "  (2, 0, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('hkey_current_user' AS BLOB)),"
    "  (3, 0, CAST('HKEY_USERS' AS BLOB), CAST('hkey_users' AS BLOB)),"
    "  (4, 0, CAST('HKEY_CLASSES_ROOT' AS BLOB), CAST('hkey_classes_root' AS BLOB));"
    // Later roots came when files already held keys with the next ids: they
    // are found by name under parent 0 instead.
    "INSERT OR IGNORE INTO keys(parent, name, fold) VALUES"
    "  (0, CAST('HKEY_CURRENT_CONFIG' AS BLOB), CAST('hkey_current_config' AS BLOB));";

using KeyId = sqlite3_int64;

// Key and value names compare without regard to the case of A to Z only.
std::string fold(const std::string& s) {
    // "Software" and "SOFTWARE" both become "software"; bytes outside A to Z, such as those of
    // UTF-8 letters, pass unchanged.
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Takes CurrentConfig as the highest root. A root added after it in the enumeration would be
// refused until this bound moves.
bool validRoot(Root root) {
    auto r = static_cast<int>(root);
    return r >= 0 && r <= static_cast<int>(Root::CurrentConfig);
}

// Owns one prepared statement. A failed prepare leaves stmt_ null and step() then answers
// SQLITE_ERROR, so callers can bind without checking and look only at the result of step().
// Parameters count from 1, columns from 0.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int i, sqlite3_int64 v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // A null pointer would bind SQL NULL; an empty blob needs a real one.
    Statement& bind(int i, const void* p, size_t n) {
        static const char kEmpty = 0;
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers rely on it: they bind
        // temporaries such as fold(part), which are gone before step() runs.
        sqlite3_bind_blob64(stmt_, i, n ? p : &kEmpty, n, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, const std::string& s) { return bind(i, s.data(), s.size()); }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    sqlite3_int64 integer(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) {
        auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        // SQLite gives a null pointer for a blob of length zero, hence the empty string instead of
        // a failure.
        return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
    }
    std::vector<uint8_t> bytes(int col) {
        auto p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, col));
        return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, col)) : std::vector<uint8_t>();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The key id of a valid root, 0 when the file lacks it, -1 on a database
// error.
KeyId rootId(sqlite3* db, Root root) {
    // The first four ids are fixed by the schema, so the root with value 0 is key 1. CurrentConfig
    // gets whatever id was free in each file and has to be looked up.
    if (root != Root::CurrentConfig) return static_cast<KeyId>(root) + 1;
    Statement q(db, "SELECT id FROM keys WHERE parent = 0 AND fold = CAST('hkey_current_config' AS BLOB)");
    int rc = q.step();
    if (rc == SQLITE_ROW) return q.integer(0);
    return rc == SQLITE_DONE ? 0 : -1;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Rolls back unless committed.
class Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock here, so what a writer reads cannot be changed by
    // another process before it writes. A plain BEGIN takes no lock until the first read.
    Transaction(sqlite3* db, bool write) : db_(db) { open_ = exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    ~Transaction() {
        if (open_) exec(db_, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool started() const { return open_; }
    bool commit() {
        // When COMMIT fails the transaction still counts as open, so the destructor rolls it back.
        open_ = !exec(db_, "COMMIT");
        return !open_;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// The mutex guards all the other fields. They are set together by currentDatabase, and path, dev
// and ino are what sameFile checks before the connection is used again.
struct Connection {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;
    pid_t pid = 0;
    dev_t dev = 0;  // the file open under path
    ino_t ino = 0;
};

Connection& connection() {
    static Connection* c = new Connection;  // never destroyed: used until exit
    return *c;
}

// A fork while another thread is inside a registry call would leave the
// child with a locked mutex and SQLite in mid-operation; holding the mutex
// across fork() rules that out.
void registerForkHandlers() {
    static std::once_flag once;
    // Handlers cannot be unregistered, and a second set would lock the same mutex twice before a
    // fork and hang, so they are installed once per process.
    std::call_once(once, [] {
        // The first handler runs before the fork, the second afterwards in the parent, the third
        // in the child; each side releases its own copy of the mutex. A thread inside a run() body
        // must therefore not fork, as it already holds the lock.
        pthread_atfork([] { connection().mutex.lock(); }, [] { connection().mutex.unlock(); },
                       [] { connection().mutex.unlock(); });
    });
}

// HOME wins when it is set and not empty; otherwise the user database is asked. An empty answer
// means that no folder was found.
std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return "";
}

// The write lock is taken before looking at the tables, so when two processes open a new file
// together, the second waits and then finds everything in place.
bool createSchema(sqlite3* db) {
    Transaction t(db, true);
    return t.started() && exec(db, kSchema) && t.commit();
}

sqlite3* openDatabase(const std::string& path) {
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    // The error code only keeps this from throwing. A folder that could not be made shows up as a
    // failed open below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Has to be set before createSchema, whose write lock may already be held by another process.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!createSchema(db)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Whether path still names the file the connection has open: writes to a
// file removed or replaced behind its back would be lost.
bool sameFile(const Connection& c, const std::string& path) {
    struct stat st;
    return c.path == path && stat(path.c_str(), &st) == 0 && st.st_dev == c.dev && st.st_ino == c.ino;
}

// The open database for the file the environment names now; null when it
// cannot be opened. Called with the connection's mutex held.
sqlite3* currentDatabase(Connection& c) {
    // The environment is read again for each operation, so a changed setting takes effect at the
    // next call.
    std::string path = databasePath();
    pid_t pid = getpid();
    // A connection inherited through fork() must not be used or closed by
    // the child (closing could disturb the parent's locks): it is dropped.
    if (c.db && c.pid != pid) c.db = nullptr;
    if (c.db && sameFile(c, path)) return c.db;
    if (c.db) sqlite3_close_v2(c.db);
    c.db = path.empty() ? nullptr : openDatabase(path);
    c.path = path;
    c.pid = pid;
    struct stat st;
    if (c.db && stat(path.c_str(), &st) == 0) {
        c.dev = st.st_dev;
        c.ino = st.st_ino;
    }
    return c.db;
}

// Runs body(db) inside one transaction under the process's lock; commits
// when the body answers Ok.
template <class Body>
Status run(bool write, Body body) {
    // Comes before the mutex is taken, because from then on a fork in another thread must wait for
    // this call to finish.
    registerForkHandlers();
    Connection& c = connection();
    // The mutex is not recursive. A body must use helpers that take db, such as findKey, and never
    // a function that calls run() itself, such as keyExists, or it would block on its own lock.
    std::lock_guard<std::mutex> hold(c.mutex);
    sqlite3* db = currentDatabase(c);
    if (!db) return Status::Failed;
    // Declared after the lock guard and so destroyed before it: a rollback still happens under the
    // mutex.
    Transaction t(db, write);
    if (!t.started()) return Status::Failed;
    // The statements are local to the body and finalised when it returns, so none is still running
    // at the commit.
    Status s = body(db);
    // Any answer but Ok leaves the transaction to its destructor, which rolls back. A createKey
    // that fails at the third part thus leaves no trace of the first two.
    if (s == Status::Ok && !t.commit()) return Status::Failed;
    return s;
}

// The key's id, 0 when it does not exist, -1 on a database error.
KeyId findKey(sqlite3* db, Root root, const std::string& path) {
    if (!validRoot(root)) return -1;
    KeyId id = rootId(db, root);
    // A missing root row is reported as a database error, not as 0, since 0 stands for a path that
    // does not exist.
    if (id <= 0) return -1;
    // Each key found becomes the parent for the next part. For A\B under key 1 it looks for "a"
    // with parent 1 and, if that has id 9, for "b" with parent 9. An empty path returns the root's
    // id.
    for (const std::string& part : splitPath(path)) {
        Statement q(db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
        q.bind(1, id).bind(2, fold(part));
        int rc = q.step();
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) return -1;
        id = q.integer(0);
    }
    return id;
}

// Meant only for an id of 0 or below, as findKey returns it for failure.
Status statusOfMissing(KeyId id) { return id == 0 ? Status::NotFound : Status::Failed; }

// The new value goes to the end: with seq 1, 2 and 5 present it gets 6. MAX over no rows is NULL,
// which COALESCE turns into 0, so the first value gets 1. A name already there breaks the primary
// key and fails, which is why setValue tries an update first.
Status insertValue(sqlite3* db, KeyId key, const Value& v) {
    Statement ins(db,
                  "INSERT INTO vals(key, seq, name, fold, type, data)"
                  " SELECT ?1, COALESCE(MAX(seq), 0) + 1, ?2, ?3, ?4, ?5 FROM vals WHERE key = ?1");
    ins.bind(1, key).bind(2, v.name).bind(3, fold(v.name));
    ins.bind(4, static_cast<sqlite3_int64>(v.type)).bind(5, v.data.data(), v.data.size());
    return ins.step() == SQLITE_DONE ? Status::Ok : Status::Failed;
}

bool validType(Type t) { return t == Type::String || t == Type::ExpandString || t == Type::Binary || t == Type::Dword; }

}  // namespace

// Stops at the first zero byte, so the terminator added by setString is not part of the text. Data
// without a zero byte is returned whole.
std::string Value::text() const {
    size_t n = 0;
    while (n < data.size() && data[n] != 0) ++n;
    return std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
}

// The lowest byte comes first whatever the machine's own order: 78 56 34 12 reads as 0x12345678.
// Fewer than four bytes give 0, and bytes after the fourth are ignored.
uint32_t Value::dword() const {
    if (data.size() < 4) return 0;
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

// Unlike key names, root names must match exactly, case included. An unknown name leaves *root as
// it was, and a null root just tests the name.
bool parseRoot(const std::string& name, Root* root) {
    static const struct {
        const char* full;
        const char* brief;
        Root root;
    } kRoots[] = {
        {"HKEY_LOCAL_MACHINE", "HKLM", Root::LocalMachine},
        {"HKEY_CURRENT_USER", "HKCU", Root::CurrentUser},
        {"HKEY_USERS", "HKU", Root::Users},
        {"HKEY_CLASSES_ROOT", "HKCR", Root::ClassesRoot},
        {"HKEY_CURRENT_CONFIG", "HKCC", Root::CurrentConfig},
    };
    for (const auto& r : kRoots) {
        if (name == r.full || name == r.brief) {
            if (root) *root = r.root;
            return true;
        }
    }
    return false;
}

// The first usable setting wins: STTS_REGISTRY, then XDG_CONFIG_HOME if it is an absolute path,
// then the home folder. An empty result makes every operation fail, since currentDatabase then
// opens nothing.
std::string databasePath() {
    const char* named = std::getenv("STTS_REGISTRY");
    if (named && *named) return named;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/stts/registry.db";
    std::string home = homeDir();
    return home.empty() ? "" : home + "/.config/stts/registry.db";
}

// A database that cannot be opened or read also answers false, so false does not prove that the
// key is absent.
bool keyExists(Root root, const std::string& path) {
    Status s = run(false, [&](sqlite3* db) { return findKey(db, root, path) > 0 ? Status::Ok : Status::NotFound; });
    return s == Status::Ok;
}

// Creates every missing key along the path. Keys that exist are simply walked through, so creating
// an existing key, or a root by an empty path, is a success.
Status createKey(Root root, const std::string& path) {
    if (!validRoot(root)) return Status::Failed;
    return run(true, [&](sqlite3* db) {
        KeyId id = rootId(db, root);
        if (id <= 0) return Status::Failed;
        for (const std::string& part : splitPath(path)) {
            Statement q(db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
            q.bind(1, id).bind(2, fold(part));
            int rc = q.step();
            if (rc == SQLITE_ROW) {
                id = q.integer(0);
                continue;
            }
            if (rc != SQLITE_DONE) return Status::Failed;
            // The name is stored as the caller wrote it and the folded form is what lookups use.
            // The write lock held since the start keeps another process from adding the same key
            // between the SELECT and this INSERT.
            Statement ins(db, "INSERT INTO keys(parent, name, fold) VALUES (?, ?, ?)");
            ins.bind(1, id).bind(2, part).bind(3, fold(part));
            if (ins.step() != SQLITE_DONE) return Status::Failed;
            // The row just added is the parent of the next part.
            id = sqlite3_last_insert_rowid(db);
        }
        return Status::Ok;
    });
}

// Deletes one key with its values and refuses while it has subkeys, so a tree has to be removed
// from its leaves upwards.
Status deleteKey(Root root, const std::string& path) {
    if (splitPath(path).empty()) return Status::Failed;  // a root stays
    return run(true, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        Statement child(db, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
        int rc = child.bind(1, id).step();
        if (rc == SQLITE_ROW) return Status::HasSubkeys;
        if (rc != SQLITE_DONE) return Status::Failed;
        // The schema does not tie values to their key, so they are deleted explicitly. SQLite may
        // give the id of a deleted key to a new one, which would otherwise inherit the values left
        // behind.
        Statement vals(db, "DELETE FROM vals WHERE key = ?");
        Statement key(db, "DELETE FROM keys WHERE id = ?");
        bool ok = vals.bind(1, id).step() == SQLITE_DONE && key.bind(1, id).step() == SQLITE_DONE;
        return ok ? Status::Ok : Status::Failed;
    });
}

Status subkeys(Root root, const std::string& path, std::vector<std::string>* names) {
    if (!names) return Status::Failed;
    names->clear();
    Status s = run(false, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        // Gives the names in their stored case but sorts by the folded form, so case does not
        // affect the order.
        Statement q(db, "SELECT name FROM keys WHERE parent = ? ORDER BY fold");
        q.bind(1, id);
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) names->push_back(q.text(0));
        return rc == SQLITE_DONE ? Status::Ok : Status::Failed;
    });
    // Rows may have been collected before a step or the commit failed; a partial list must not
    // pass for a complete one.
    if (s != Status::Ok) names->clear();
    return s;
}

// The key has to exist already: a missing one gives NotFound and is not created.
Status setValue(Root root, const std::string& path, const Value& value) {
    if (!validType(value.type)) return Status::Failed;
    return run(true, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        // An existing value keeps its place and the case of its name.
        Statement upd(db, "UPDATE vals SET type = ?, data = ? WHERE key = ? AND fold = ?");
        upd.bind(1, static_cast<sqlite3_int64>(value.type)).bind(2, value.data.data(), value.data.size());
        upd.bind(3, id).bind(4, fold(value.name));
        if (upd.step() != SQLITE_DONE) return Status::Failed;
        // Counts the rows matched by the UPDATE just run, even if their content stayed the same.
        // Zero means that the name is new. No other changing statement may come between the two.
        if (sqlite3_changes(db) > 0) return Status::Ok;
        return insertValue(db, id, value);
    });
}

Status setString(Root root, const std::string& path, const std::string& name, const std::string& text) {
    Value v;
    v.name = name;
    v.type = Type::String;
    v.data.assign(text.begin(), text.end());
    // The stored data includes a closing zero byte, so "ab" takes three bytes and an empty text
    // takes one.
    v.data.push_back(0);
    return setValue(root, path, v);
}

Status setDword(Root root, const std::string& path, const std::string& name, uint32_t number) {
    Value v;
    v.name = name;
    v.type = Type::Dword;
    // Lowest byte first, as Value::dword reads it: 258 is stored as 2, 1, 0, 0.
    v.data = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)};
    return setValue(root, path, v);
}

// The lookup ignores case, while out->name receives the name as stored. When the key or the value
// is missing, *out keeps its earlier content.
Status queryValue(Root root, const std::string& path, const std::string& name, Value* out) {
    if (!out) return Status::Failed;
    return run(false, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        Statement q(db, "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
        q.bind(1, id).bind(2, fold(name));
        int rc = q.step();
        if (rc == SQLITE_DONE) return Status::NotFound;
        if (rc != SQLITE_ROW) return Status::Failed;
        out->name = q.text(0);
        out->type = static_cast<Type>(q.integer(1));
        out->data = q.bytes(2);
        return Status::Ok;
    });
}

Status deleteValue(Root root, const std::string& path, const std::string& name) {
    return run(true, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        Statement del(db, "DELETE FROM vals WHERE key = ? AND fold = ?");
        if (del.bind(1, id).bind(2, fold(name)).step() != SQLITE_DONE) return Status::Failed;
        // The DELETE succeeds even when nothing matches, so the number of rows tells a removed
        // value from one that was never there.
        return sqlite3_changes(db) > 0 ? Status::Ok : Status::NotFound;
    });
}

Status values(Root root, const std::string& path, std::vector<Value>* out) {
    if (!out) return Status::Failed;
    out->clear();
    Status s = run(false, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        if (id <= 0) return statusOfMissing(id);
        // Values come in the order in which they were first added; setting one again does not move
        // it, because the update leaves seq alone.
        Statement q(db, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq");
        q.bind(1, id);
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            Value v;
            v.name = q.text(0);
            v.type = static_cast<Type>(q.integer(1));
            v.data = q.bytes(2);
            out->push_back(std::move(v));
        }
        return rc == SQLITE_DONE ? Status::Ok : Status::Failed;
    });
    if (s != Status::Ok) out->clear();
    return s;
}

// ---- open keys -------------------------------------------------------------

Status OpenKey::open(Root root, const std::string& path, uint32_t access, bool create, OpenKey* key) {
    if (!key) return Status::Failed;
    // Closed before anything can fail, so a failed open never leaves the handle on its previous
    // key.
    key->close();
    // With create set, an existing key is opened just the same, since createKey accepts it.
    Status s = create ? createKey(root, path) : run(false, [&](sqlite3* db) {
        KeyId id = findKey(db, root, path);
        return id > 0 ? Status::Ok : statusOfMissing(id);
    });
    if (s != Status::Ok) return s;
    // The handle keeps the root and path, not the key's id, and holds no lock or transaction. Each
    // later call looks the path up again: a key deleted meanwhile gives NotFound, and one created
    // anew under the same path is used.
    key->root_ = root;
    key->path_ = path;
    key->access_ = access;
    key->open_ = true;
    return Status::Ok;
}

// Every bit of right must have been asked for at open: access 1 with right 3 is Denied. A closed
// handle gives Failed instead.
Status OpenKey::allowed(uint32_t right) const {
    if (!open_) return Status::Failed;
    return (access_ & right) == right ? Status::Ok : Status::Denied;
}

Status OpenKey::queryValue(const std::string& name, Value* out) const {
    if (Status s = allowed(kKeyQueryValue); s != Status::Ok) return s;
    // The reg:: prefix is needed because the member of the same name hides the free function.
    return reg::queryValue(root_, path_, name, out);
}

Status OpenKey::values(std::vector<Value>* out) const {
    if (Status s = allowed(kKeyQueryValue); s != Status::Ok) return s;
    return reg::values(root_, path_, out);
}

// Const because only the database changes, not the handle. The right is checked before the
// database is touched, so a refusal costs no transaction.
Status OpenKey::setValue(const Value& value) const {
    if (Status s = allowed(kKeySetValue); s != Status::Ok) return s;
    return reg::setValue(root_, path_, value);
}

Status OpenKey::deleteValue(const std::string& name) const {
    if (Status s = allowed(kKeySetValue); s != Status::Ok) return s;
    return reg::deleteValue(root_, path_, name);
}

}  // namespace plat::reg
