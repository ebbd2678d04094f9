#pragma once

// A prepared statement of the stand-in's database, finalised with its holder. Values are
// always bound, never written into the SQL. Errors throw: the server turns them into a 500
// reply and rolls the request back.

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace standin {

class StoreStatement {
public:
    StoreStatement(sqlite3* db, const std::string& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    ~StoreStatement() { sqlite3_finalize(m_statement); }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    StoreStatement& bind(int index, int64_t value)
    {
        check(sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    StoreStatement& bind(int index, uint64_t value) { return bind(index, static_cast<int64_t>(value)); }
    StoreStatement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    StoreStatement& bind(int index, unsigned value) { return bind(index, static_cast<int64_t>(value)); }
    StoreStatement& bind(int index, bool value) { return bind(index, static_cast<int64_t>(value ? 1 : 0)); }
    StoreStatement& bind(int index, const std::string& text)
    {
        check(sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    StoreStatement& bindNull(int index)
    {
        check(sqlite3_bind_null(m_statement, index));
        return *this;
    }

    // True while a row is there to read.
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(m_db));
    }
    // Runs a statement that returns no rows; false when a constraint refused it.
    bool run()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_DONE)
            return true;
        if (result == SQLITE_CONSTRAINT)
            return false;
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(m_db));
    }

    int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::string text(int column) const
    {
        const unsigned char* bytes = sqlite3_column_text(m_statement, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(m_db));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace standin
