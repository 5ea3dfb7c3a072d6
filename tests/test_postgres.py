"""Answering on a PostgreSQL server as a host sees it: the backend chosen by the database
argument, passwords never shown, statements refused by the parser check, streamed rows, the
command, and the same answers as on SQLite for the sample questions.

scripts/test.sh starts a throw-away server with the sample loaded (scripts/postgres.sh) and
sets CORVALT_PG_URI (a role that can only read) and CORVALT_PG_ADMIN_URI (the superuser)."""

import json
import math
import os
import subprocess
import sys
from collections import Counter
from pathlib import Path
from urllib.parse import urlsplit, urlunsplit

import pytest

import Corvalt
from Corvalt.Quillon import Assistant, Quillon, is_server_target, masked_target

READER = os.environ.get("CORVALT_PG_URI")
ADMIN = os.environ.get("CORVALT_PG_ADMIN_URI")
SAMPLE = Corvalt.sample_files()
QUESTIONS = Path(__file__).resolve().parent.parent / "bench" / "questions" / "sample_questions.json"

needs_server = pytest.mark.skipif(not READER or not ADMIN,
                                  reason="no PostgreSQL server: scripts/test.sh starts one")


def with_password(uri: str, password: str) -> str:
    """The same address with a password in it (the test server trusts local users, so any works)."""
    parts = urlsplit(uri)
    user, _, host = parts.netloc.rpartition("@")
    return urlunsplit(parts._replace(netloc=f"{user}:{password}@{host}"))


def test_the_database_argument_chooses_the_backend():
    assert is_server_target("postgresql://planner@db:5432/schedule")
    assert is_server_target("host=db dbname=schedule")
    assert not is_server_target(SAMPLE["db"])
    assert masked_target("postgresql://planner:hunter2@db/schedule") == "postgresql://planner:***@db/schedule"
    with pytest.raises(TypeError):
        is_server_target(None)


def test_an_unreachable_server_is_named_without_its_password(capsys):
    target = "postgresql://planner:hunter2@127.0.0.1:1/schedule?connect_timeout=2"
    service = Quillon(target, verbose=True)
    assert not service.conn
    assert service.database_path == "postgresql://planner:***@127.0.0.1:1/schedule?connect_timeout=2"
    printed = capsys.readouterr().out
    assert "Error connecting to database:" in printed and "hunter2" not in printed
    with pytest.raises(RuntimeError) as raised:
        Assistant(target, SAMPLE["metadata"])
    assert "could not connect to postgresql://planner:***@" in str(raised.value)
    assert "hunter2" not in str(raised.value)


@needs_server
def test_statements_on_the_server_are_checked_bounded_and_streamed(capsys):
    secret = with_password(READER, "hunter2")
    service = Quillon(secret, verbose=True, read_only="engine")
    assert service.conn and "hunter2" not in service.database_path + repr(service.conn)
    assert "hunter2" not in capsys.readouterr().out

    record = service.test_query({"sql": "SELECT project_code, status FROM projects ORDER BY project_id"})
    assert record["success"] is True and record["columns"] == ["project_code", "status"]
    refused = service.test_query({"sql": "SELECT pg_read_file('/etc/passwd')"})
    assert refused["success"] is False
    assert refused["execution_error"].endswith("Security restriction: the function pg_read_file is not allowed.")
    # The word guard (the default mode) stands in front of the parser check.
    words = Quillon(READER)
    assert words.test_query({"sql": "WITH d AS (DELETE FROM projects RETURNING 1) SELECT * FROM d"})[
        "execution_error"].startswith("Security restriction: DELETE operations are not allowed.")

    batches = []
    rows = service.run_rows("SELECT g, g * 0.5 AS half FROM generate_series(1, 5000) g",
                            on_rows=lambda names, chunk: batches.append((names, len(chunk))))
    assert rows["success"] is True and rows["row_count"] == 5000
    assert sum(n for _, n in batches) == 5000 and batches[0][0] == ["g", "half"]
    capped = Quillon(READER, max_rows=100).run_rows("SELECT * FROM generate_series(1, 1000000)")
    assert capped["success"] is False and "result has more than 100 rows" in capped["execution_error"]
    late = Quillon(READER, statement_timeout=0.3, read_only="engine").test_query(
        {"sql": "SELECT count(*) FROM generate_series(1, 100000000000)"})
    assert "statement timed out after 0.3 s" in late["execution_error"]


@needs_server
def test_prompts_and_exploration_name_postgresql():
    service = Quillon(READER)
    prompt = service._create_sql_generation_prompt("How many projects?", {"database_objects": {"tables": []}})
    assert prompt.endswith("Remember to use standard SQL syntax compatible with PostgreSQL.\n")
    schema = service._explore_database_schema()
    assert "information_schema.tables" in schema[0]["sql"]
    tables = {row["name"] for row in schema[0]["result"]}
    assert {"projects", "activities", "resources"} <= tables
    described = service._explore_table_schema("projects")
    assert described["columns"][0] == {"name": "project_id", "type": "bigint", "notnull": True, "pk": True}
    assert len(described["sample_data"]) == 3


@needs_server
def test_value_linking_reads_the_servers_stored_values():
    from Corvalt.Atlanor import AtlanorService

    schema = AtlanorService(linking="lexical", database=READER)
    schema.load_metadata(SAMPLE["metadata"])
    schema.build_graph()
    out = schema.process_query("What is the critical path of the harbour bridge job? Only in-progress activities.")
    hints = out["sql_hints"]
    found = {(v["column"], v["value"]) for v in hints["values"]}
    assert ("projects.project_name", "Harbor Bridge Rehabilitation") in found
    project = next(v for v in hints["values"] if v["column"] == "projects.project_name")
    assert (project.get("code_column"), project.get("code")) == ("projects.project_code", "HBR")
    assert "In Progress" in hints["column_values"]["activities.status"]
    assert hints["dialect"]["name"] == "PostgreSQL" and "YYYY-MM-DD" in hints["dialect"]["dates"]


class GoldAI:
    """A scripted AI service that writes each question's gold statement."""

    def __init__(self, gold: dict):
        self.gold = gold
        self.question = None

    def run(self, prompt):
        return "{}"

    def clear_history(self):
        pass

    def get_response_sync(self, prompt):
        for question, sql in self.gold.items():
            if f"QUESTION: {question}\n" in prompt:
                return f"```sql\n{sql}\n```\nEXPLANATION: the gold statement"
        return "SELECT 1"


def normalised(rows):
    def cell(v):
        if isinstance(v, bool):
            return int(v)
        if isinstance(v, float):
            return round(v, 6) if math.isfinite(v) else v
        return v
    return Counter(tuple(cell(v) for v in row) for row in rows)


@needs_server
def test_the_sample_questions_answer_with_the_same_rows_on_both_backends(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # the fix log, if any, is written here
    questions = json.loads(QUESTIONS.read_text())
    gold = {q["question"]: q["gold_sql"] for q in questions if q.get("gold_sql")}
    answers = {}
    for name, db in (("sqlite", SAMPLE["db"]), ("postgresql", READER)):
        assistant = Assistant(db, SAMPLE["metadata"], mindloom=GoldAI(gold))
        answers[name] = {q: assistant.ask(q) for q in gold}
    both = [q for q in gold if answers["sqlite"][q]["source"] == answers["postgresql"][q]["source"] == "ai"]
    # SQLite-only functions (julianday, strftime) do not run on PostgreSQL; the rest must agree.
    assert len(both) >= 0.8 * len(gold), [q for q in gold if q not in both]
    # Where the two dialects may rightly differ, the row count must still agree: LIMIT cuts ties
    # in either order, and LIKE ignores letter case on SQLite only.
    loose = {q for q in both if " LIMIT " in gold[q].upper() or " LIKE " in gold[q].upper()}
    differing = [q for q in both
                 if (normalised(answers["sqlite"][q]["rows"]) != normalised(answers["postgresql"][q]["rows"])
                     if q not in loose else
                     answers["sqlite"][q]["row_count"] != answers["postgresql"][q]["row_count"]
                     and " LIKE " not in gold[q].upper())]
    assert not differing
    assert len(both) - len(loose) >= 0.6 * len(gold)


@needs_server
def test_the_command_on_a_server(tmp_path):
    def corvalt(*args):
        return subprocess.run([sys.executable, "-m", "Corvalt", *args], capture_output=True, text=True,
                              cwd=tmp_path, timeout=120)

    secret = with_password(READER, "hunter2")
    done = corvalt("sql", "--db", secret, "--json", "SELECT project_code FROM projects ORDER BY 1 LIMIT 2")
    assert done.returncode == 0, done.stderr
    assert json.loads(done.stdout)["row_count"] == 2
    refused = corvalt("sql", "--db", secret, "SELECT pg_sleep(5)")
    assert refused.returncode == 1 and "pg_sleep is not allowed" in refused.stderr
    asked = corvalt("ask", "--db", secret, "--json", "Show all projects with negative float")
    assert asked.returncode == 0, asked.stderr
    assert json.loads(asked.stdout)["source"] == "history"
    warned = corvalt("ask", "--db", ADMIN, "--json", "Show all projects with negative float")
    assert "warning: the PostgreSQL role postgres is a superuser" in warned.stderr
    for run in (done, refused, asked):
        assert "hunter2" not in run.stdout + run.stderr

    chatted = subprocess.run([sys.executable, "-m", "Corvalt", "chat", "--db", READER, "--json"],
                             input="Show all projects with negative float\n", capture_output=True, text=True,
                             cwd=tmp_path, timeout=120)
    assert chatted.returncode == 0 and json.loads(chatted.stdout.splitlines()[0])["answered"] is True
    questions = tmp_path / "questions.json"
    questions.write_text(json.dumps([
        {"question": "Show all projects with negative float",
         "gold_sql": "SELECT project_code, project_name, total_float_days FROM projects WHERE total_float_days < 0"},
        {"question": "How many risks are there?", "gold_sql": "SELECT count(*) FROM risks"}]))
    evaluated = corvalt("eval", str(questions), "--db", secret, "--json", "outcomes.json")
    assert evaluated.returncode == 0, evaluated.stderr
    written = (tmp_path / "outcomes.json").read_text()
    assert json.loads(written)["summary"] and "hunter2" not in evaluated.stdout + evaluated.stderr + written

    # Loading refuses to overwrite, and says so; the sample is there already.
    again = corvalt("load-sample", ADMIN)
    assert again.returncode == 1 and "already exists" in again.stderr
    assert corvalt("load-sample", SAMPLE["db"]).returncode == 2
