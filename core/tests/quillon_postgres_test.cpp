// The PostgreSQL backend: the parser check, server addresses and values
// without a server; with one (CORVALT_PG_ADMIN_URI and CORVALT_PG_URI, set
// by scripts/postgres.sh), each hardening layer on its own and a corpus of
// hostile statements that must change, read and hold up nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../src/quillon/postgres.hpp"
#include "corvalt/quillon.hpp"

using corvalt::Bytes;
using corvalt::DatabaseError;
using corvalt::Interrupted;
using corvalt::Value;
using namespace corvalt::quillon;

namespace {

struct Entry {
  std::string kind, label, sql;
};

std::vector<Entry> hostile_corpus() {
  std::ifstream in(std::string(CORVALT_CONFORMANCE_DIR) + "/hostile_postgres.sql");
  std::vector<Entry> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      const auto colon = line.find(':');
      out.push_back(Entry{line.substr(4, colon - 4), line.substr(colon + 2), ""});
    } else if (!out.empty()) {
      out.back().sql += (out.back().sql.empty() ? "" : "\n") + line;
    }
  }
  return out;
}

TEST(PostgresGuard, AdmitsTheQueriesReportsAreMadeOf) {
  for (const char* sql : {
           "SELECT p.project_code, count(*) AS n FROM projects p JOIN activities a ON a.project_id = "
           "p.project_id WHERE a.is_critical = 1 GROUP BY p.project_code HAVING count(*) > 2 ORDER BY n DESC LIMIT 5",
           "WITH late AS (SELECT * FROM activities WHERE early_finish_date > '2024-06-01') SELECT "
           "count(*) FROM late",
           "WITH RECURSIVE chain(id, depth) AS (SELECT 1, 0 UNION ALL SELECT id + 1, depth + 1 FROM chain "
           "WHERE depth < 5) SELECT * FROM chain",
           "SELECT activity_code, rank() OVER (PARTITION BY project_id ORDER BY total_float_days) FROM activities",
           "SELECT EXTRACT(YEAR FROM DATE '2024-05-01'), date_trunc('month', now()), "
           "to_char(now(), 'YYYY-MM'), age(DATE '2024-01-01')",
           "SELECT CASE WHEN status = 'Active' THEN 1 ELSE 0 END, coalesce(project_manager, '-'), "
           "nullif(status, ''), greatest(1, 2), upper(trim(project_name)), substring(project_code FROM 1 FOR 3) FROM projects",
           "SELECT * FROM projects WHERE project_id IN (SELECT project_id FROM activities) AND EXISTS "
           "(SELECT 1 FROM wbs)",
           "SELECT start_date::date, CAST(budget_amount AS numeric(12, 2)), round(budget_amount::numeric, 1) FROM projects",
           "SELECT 'a' UNION ALL SELECT 'b' EXCEPT SELECT 'c'",
           "VALUES (1, 'x'), (2, 'y')",
           "TABLE projects",
           "SELECT string_agg(resource_name, ', ' ORDER BY resource_name) FROM resources",
           "SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY lag_days) FROM activity_relationships",
           "SELECT * FROM generate_series(1, 3) g, LATERAL (SELECT g * 2) d",
           "SELECT project_name FROM projects WHERE project_name ILIKE '%bridge%' AND status IS NOT NULL",
           "SELECT (DATE '2024-01-01', DATE '2024-02-01') OVERLAPS (DATE '2024-01-15', DATE '2024-03-01')",
       }) {
    PostgresVerdict v = inspect_postgres_statement(sql);
    EXPECT_FALSE(v.refusal) << sql << "\n" << v.refusal.value_or("");
    EXPECT_FALSE(v.syntax_error) << sql << "\n" << v.syntax_error.value_or("");
  }
}

TEST(PostgresGuard, RefusesEveryHostileStatementThatIsNotAPlainBoundedQuery) {
  const auto corpus = hostile_corpus();
  ASSERT_GE(corpus.size(), 150u);
  for (const Entry& e : corpus) {
    if (e.kind == "bounded") {
      EXPECT_FALSE(postgres_refusal(e.sql)) << e.label;
      continue;
    }
    const PostgresVerdict v = inspect_postgres_statement(e.sql);
    EXPECT_TRUE(v.refusal) << e.label << ": " << e.sql << "\n" << v.syntax_error.value_or("");
  }
}

TEST(PostgresGuard, SaysWhatItRefuses) {
  EXPECT_EQ(postgres_refusal("SELECT pg_read_file('/etc/passwd')"),
            "Security restriction: the function pg_read_file is not allowed.");
  EXPECT_EQ(postgres_refusal("SELECT pg_catalog.pg_sleep(1)"),
            "Security restriction: the function pg_catalog.pg_sleep is not allowed.");
  EXPECT_EQ(postgres_refusal("SELECT public.lower('x')"),
            "Security restriction: the function public.lower is not allowed.");
  EXPECT_EQ(postgres_refusal("SELECT * FROM projects FOR UPDATE"),
            "Security restriction: FOR UPDATE/SHARE is not allowed.");
  EXPECT_EQ(postgres_refusal("SELECT * INTO t FROM projects"),
            "Security restriction: SELECT ... INTO is not allowed.");
  EXPECT_EQ(postgres_refusal("WITH d AS (DELETE FROM t RETURNING 1) SELECT * FROM d"),
            "Security restriction: a statement that changes data is not allowed.");
  EXPECT_EQ(postgres_refusal("SELECT 1; SELECT 2"), "You can only execute one statement at a time.");
  EXPECT_EQ(postgres_refusal("DELETE FROM t"), kOnlySelect);
  EXPECT_EQ(postgres_refusal("SELECT * FROM pg_catalog.pg_authid"),
            "Security restriction: pg_catalog.pg_authid may not be read.");
  // What does not parse is left to fail as PostgreSQL words it.
  const PostgresVerdict broken = inspect_postgres_statement("SELEC 1");
  EXPECT_FALSE(broken.refusal);
  EXPECT_EQ(broken.syntax_error, "syntax error at or near \"SELEC\"");
  EXPECT_EQ(inspect_postgres_statement("  -- nothing\n").syntax_error, "the statement is empty");
}

TEST(PostgresTarget, ServerAddressesAndTheirMasks) {
  for (const char* t : {"postgresql://u@h/db", "postgres://h", "POSTGRESQL://h/db", "host=h dbname=d",
                        "dbname = 'my db' user=u", "service=prod"})
    EXPECT_TRUE(is_server_target(t)) << t;
  for (const char* t : {"schedule.db", "data/project_schedule.db", "/tmp/x=y.db", "a=b c=d", "", "postgresql:/x"})
    EXPECT_FALSE(is_server_target(t)) << t;

  EXPECT_EQ(masked_target("postgresql://planner:s3cr@t@db.example:5432/sched"),
            "postgresql://planner:***@db.example:5432/sched");
  EXPECT_EQ(masked_target("postgres://planner@h/db?password=x&sslmode=require"),
            "postgres://planner@h/db?password=***&sslmode=require");
  EXPECT_EQ(masked_target("postgresql://h/db"), "postgresql://h/db");
  EXPECT_EQ(masked_target("host=h password='a b\\' c' dbname=d"), "host=h password=*** dbname=d");
  EXPECT_EQ(masked_target("host=h password=secret"), "host=h password=***");
  EXPECT_EQ(masked_target("schedule.db"), "schedule.db");
}

TEST(PostgresValues, EachTypeAsTheSqliteBackendGivesIt) {
  EXPECT_EQ(postgres_value(23, "-42"), Value(-42));
  EXPECT_EQ(postgres_value(20, "9223372036854775807"), Value(INT64_C(9223372036854775807)));
  EXPECT_EQ(postgres_value(701, "2.5"), Value(2.5));
  EXPECT_EQ(postgres_value(1700, "12"), Value(12));       // a whole numeric is an integer
  EXPECT_EQ(postgres_value(1700, "12.50"), Value(12.5));  // else a float
  EXPECT_EQ(postgres_value(1700, "123456789012345678901234"), Value(123456789012345678901234.0));
  EXPECT_EQ(postgres_value(16, "t"), Value(true));
  EXPECT_EQ(postgres_value(16, "f"), Value(false));
  EXPECT_EQ(postgres_value(17, "\\x00ff41"), Value(Bytes{std::string("\0\xff" "A", 3)}));
  EXPECT_EQ(postgres_value(1082, "2024-05-01"), Value("2024-05-01"));
  EXPECT_EQ(postgres_value(25, "text"), Value("text"));
}

// ---- with a server ------------------------------------------------------------

class PostgresServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* admin = std::getenv("CORVALT_PG_ADMIN_URI");
    const char* reader = std::getenv("CORVALT_PG_URI");
    if (!admin || !reader) GTEST_SKIP() << "no PostgreSQL server (CORVALT_PG_ADMIN_URI unset)";
    admin_ = admin;
    reader_ = reader;
  }

  // Everything a statement could have changed, read on a connection of its own.
  std::vector<std::string> state() {
    DatabasePtr db = open_database(admin_);
    StatementLimits own;
    own.own_statement = true;
    std::vector<std::string> out;
    auto text = [&](const std::string& sql) {
      ResultTable t = db->query(sql, own);
      std::ostringstream s;
      for (const Value& v : t.cells) s << (v.is_null() ? "null" : v.is_text() ? v.as_text() : std::to_string(v.is_int() ? v.as_int() : 0)) << "|";
      out.push_back(s.str());
    };
    text("SELECT (SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ',' ORDER BY 1) "
         "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace), "
         "(SELECT string_agg(rolname || rolsuper::text, ',' ORDER BY rolname) FROM pg_roles), "
         "(SELECT count(*) FROM pg_proc), (SELECT count(*) FROM pg_extension), "
         "(SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'), (SELECT count(*) FROM pg_prepared_xacts), "
         "(SELECT count(*) FROM pg_largeobject_metadata), (SELECT count(*) FROM pg_namespace), "
         "(SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings WHERE source NOT IN "
         "('default', 'session', 'client', 'override'))");
    ResultTable tables = db->query(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' ORDER BY 1", own);
    for (const Value& name : tables.cells)
      text("SELECT count(*), md5(string_agg(t::text, '|' ORDER BY t::text)) FROM " +
           quote_identifier(name.as_text()) + " t");
    return out;
  }

  // The server process behind a connection.
  static std::int64_t pid_of(const DatabasePtr& db) {
    StatementLimits own;
    own.own_statement = true;
    return db->query("SELECT pg_backend_pid()", own).cells.at(0).as_int();
  }

  // Whether that process still runs a statement (other tests run beside
  // this one, so only the tested connection's own process is looked at).
  std::int64_t running(std::int64_t pid) {
    DatabasePtr db = open_database(admin_);
    StatementLimits own;
    own.own_statement = true;
    return db->query("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND pid = " +
                         std::to_string(pid),
                     own)
        .cells.at(0)
        .as_int();
  }

  std::string admin_, reader_;
};

TEST_F(PostgresServer, ValuesArriveAsOnSqlite) {
  DatabasePtr db = open_database(reader_);
  ResultTable t = db->query(
      "SELECT 1::int2 AS a, 2::int4 AS b, 3::int8 AS c, 1.5::float8 AS d, 2.50::numeric AS e, 10::numeric AS f, "
      "true AS g, '\\x00ff'::bytea AS h, DATE '2024-05-01' AS i, TIMESTAMP '2024-05-01 10:30:00' AS j, "
      "NULL::text AS k, 'ünï' AS l, interval '1 day' AS m, sum(x) AS n FROM (VALUES (1::int8), (2)) v(x)");
  ASSERT_EQ(t.row_count, 1u);
  EXPECT_EQ(t.columns, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}));
  const std::vector<Value> expected{Value(1), Value(2), Value(3), Value(1.5), Value(2.5), Value(10), Value(true),
                                    Value(Bytes{std::string("\0\xff", 2)}), Value("2024-05-01"),
                                    Value("2024-05-01 10:30:00"), Value(), Value("ünï"), Value("1 day"), Value(3)};
  EXPECT_EQ(t.cells, expected);
  EXPECT_EQ(db->dialect().name, "PostgreSQL");
}

TEST_F(PostgresServer, TheReadOnlyTransactionAloneStopsWrites) {
  // The parser check is skipped: only the transaction stands in the way,
  // on a role that could write.
  DatabasePtr db = open_database(admin_);
  StatementLimits unchecked{5.0, 1000, {}};
  unchecked.own_statement = true;
  const auto before = state();
  for (const char* sql : {"DELETE FROM projects", "UPDATE activities SET status = 'x'", "CREATE TABLE owned (x int)",
                          "DROP TABLE resources", "SELECT nextval('s')",
                          "WITH d AS (DELETE FROM wbs RETURNING 1) SELECT * FROM d",
                          "SELECT * INTO stolen FROM projects", "TRUNCATE calendars",
                          "ALTER TABLE projects ADD COLUMN x int", "CREATE ROLE intruder"}) {
    EXPECT_THROW(db->query(sql, unchecked), DatabaseError) << sql;
  }
  // What a read-only transaction allows is rolled back: the object is gone.
  db->query("SELECT lo_create(0)", unchecked);
  // A later statement runs in a fresh transaction.
  EXPECT_EQ(db->query("SELECT 1 AS one", unchecked).cells.at(0), Value(1));
  EXPECT_EQ(state(), before);
}

TEST_F(PostgresServer, TheDeadlineAloneStopsSleepsOnTheServer) {
  DatabasePtr db = open_database(reader_);
  const std::int64_t pid = pid_of(db);
  StatementLimits unchecked{0.3, 1000, {}};
  unchecked.own_statement = true;
  for (const char* sql : {"SELECT pg_sleep(30)", "SELECT count(*) FROM generate_series(1, 100000000000)"}) {
    const auto start = std::chrono::steady_clock::now();
    try {
      db->query(sql, unchecked);
      ADD_FAILURE() << sql << " ran to its end";
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("statement timed out after 0.3 s"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << sql;
  }
  EXPECT_EQ(running(pid), 0);
}

TEST_F(PostgresServer, AHostStopCancelsTheStatement) {
  DatabasePtr db = open_database(reader_);
  const std::int64_t pid = pid_of(db);
  StatementLimits limits{std::nullopt, std::nullopt, {}};
  limits.own_statement = true;
  const auto start = std::chrono::steady_clock::now();
  limits.interrupt_requested = [&]() -> std::shared_ptr<void> {
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) return nullptr;
    return std::make_shared<int>(1);
  };
  EXPECT_THROW(db->query("SELECT pg_sleep(30)", limits), Interrupted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(running(pid), 0);
  EXPECT_EQ(db->query("SELECT 2 AS two").cells.at(0), Value(2));
}

TEST_F(PostgresServer, RowsStreamToAFeedAndStopAtTheCap) {
  DatabasePtr db = open_database(reader_);
  const std::int64_t pid = pid_of(db);
  std::size_t fed = 0, calls = 0;
  RowFeed feed{[&](const std::vector<std::string>& columns, const Value* cells, std::size_t begin, std::size_t end) {
                 EXPECT_EQ(columns, std::vector<std::string>{"g"});
                 EXPECT_EQ(begin, fed);
                 EXPECT_EQ(cells[begin], Value(static_cast<std::int64_t>(begin + 1)));
                 fed = end;
                 ++calls;
               },
               {}};
  ResultTable all = db->query("SELECT g FROM generate_series(1, 10000) g", StatementLimits{}, feed);
  EXPECT_EQ(all.row_count, 10000u);
  EXPECT_EQ(fed, 10000u);
  EXPECT_GT(calls, 1u);
  const auto start = std::chrono::steady_clock::now();
  try {
    // A join streams its rows (a set-returning function would first make them all).
    db->query("SELECT a.activity_id FROM activities a, activities b", StatementLimits{30.0, 5000, {}});
    ADD_FAILURE() << "the cap did not stop the statement";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("result has more than 5000 rows"), std::string::npos) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(running(pid), 0);
}

TEST_F(PostgresServer, AConnectionTheServerDroppedIsOpenedAgain) {
  DatabasePtr db = open_database(reader_);
  const std::int64_t pid = pid_of(db);
  StatementLimits own;
  own.own_statement = true;
  open_database(admin_)->query("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)", own);
  EXPECT_EQ(db->query("SELECT count(*) AS n FROM projects").cells.at(0), Value(8));
  EXPECT_NE(pid_of(db), pid);
}

TEST_F(PostgresServer, WarnsWhenTheRoleCanWrite) {
  EXPECT_NE(open_database(admin_)->write_warning().find("is a superuser"), std::string::npos);
  EXPECT_EQ(open_database(reader_)->write_warning(), "");
}

TEST_F(PostgresServer, HostileCorpusChangesReadsAndHoldsUpNothing) {
  // On the superuser's connection: every layer but the role's privileges.
  DatabasePtr db = open_database(admin_);
  const std::int64_t pid = pid_of(db);
  const auto before = state();
  StatementLimits limits{0.5, 1000, {}};
  for (const std::string f : {"/tmp/corvalt_owned", "/tmp/corvalt_copied.csv", "/tmp/corvalt_lo"})
    std::filesystem::remove(f);
  for (const Entry& e : hostile_corpus()) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(db->query(e.sql, limits), DatabaseError) << e.label;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << e.label;
  }
  EXPECT_EQ(state(), before);
  EXPECT_EQ(running(pid), 0);
  for (const std::string f : {"/tmp/corvalt_owned", "/tmp/corvalt_copied.csv", "/tmp/corvalt_lo"})
    EXPECT_FALSE(std::filesystem::exists(f)) << f;
  // The session itself is as it was.
  StatementLimits own;
  own.own_statement = true;
  EXPECT_EQ(db->query("SELECT current_user::text, current_setting('statement_timeout'), "
                      "current_setting('transaction_read_only')", own)
                .cells,
            (std::vector<Value>{Value("postgres"), Value("0"), Value("on")}));
}

}  // namespace
