// Choosing the backend for what a host names as its database, and writing a
// server address so that its password is never shown.
#include <cctype>
#include <string>
#include <string_view>

#include "corvalt/quillon.hpp"
#include "corvalt/text.hpp"
#include "postgres.hpp"
#include "sqlite_database.hpp"

namespace corvalt::quillon {

namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && text::lower(s.substr(0, prefix.size())) == prefix;
}

bool is_uri(std::string_view target) {
  return starts_with_nocase(target, "postgresql://") || starts_with_nocase(target, "postgres://");
}

// key=value pairs as libpq reads them: white space between pairs, values
// bare or in single quotes with backslash escapes. Calls `pair(key, value
// begin, value end)` with positions in `target`; false when it is not that form.
template <class Pair>
bool key_values(std::string_view target, Pair&& pair) {
  std::size_t i = 0, pairs = 0;
  auto space = [&] {
    while (i < target.size() && (target[i] == ' ' || target[i] == '\t' || target[i] == '\n')) ++i;
  };
  for (space(); i < target.size(); space()) {
    const std::size_t key_start = i;
    while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '_')) ++i;
    const std::string_view key = target.substr(key_start, i - key_start);
    space();
    if (key.empty() || i >= target.size() || target[i] != '=') return false;
    ++i;
    space();
    const std::size_t value_start = i;
    if (i < target.size() && target[i] == '\'') {
      for (++i; i < target.size() && target[i] != '\''; ++i)
        if (target[i] == '\\') ++i;
      if (i >= target.size()) return false;
      ++i;
    } else {
      while (i < target.size() && target[i] != ' ' && target[i] != '\t' && target[i] != '\n') ++i;
    }
    pair(key, value_start, i);
    ++pairs;
  }
  return pairs > 0;
}

}  // namespace

bool is_server_target(std::string_view target) {
  if (is_uri(target)) return true;
  bool names_server = false;
  const bool form = key_values(target, [&](std::string_view key, std::size_t, std::size_t) {
    for (const char* k : {"host", "hostaddr", "dbname", "service", "user", "port"})
      if (key == k) names_server = true;
  });
  return form && names_server;
}

std::string masked_target(std::string_view target) {
  std::string out(target);
  if (is_uri(target)) {
    // scheme://user:password@host...: the password is between the first ':'
    // after the scheme and the last '@' of the authority.
    const std::size_t start = target.find("://") + 3;
    std::size_t end = target.find_first_of("/?", start);
    if (end == std::string_view::npos) end = target.size();
    const std::size_t at = target.rfind('@', end);
    if (at != std::string_view::npos && at >= start) {
      const std::size_t colon = target.find(':', start);
      if (colon != std::string_view::npos && colon < at)
        out = std::string(target.substr(0, colon + 1)) + "***" + std::string(target.substr(at));
    }
    // ...?password=secret&...
    for (std::size_t p = out.find('?'); p != std::string::npos;) {
      const std::size_t name = p + 1;
      const std::size_t next = out.find('&', name);
      const std::size_t stop = next == std::string::npos ? out.size() : next;
      if (starts_with_nocase(std::string_view(out).substr(name), "password=")) {
        out.replace(name + 9, stop - name - 9, "***");
        p = out.find('&', name);
      } else {
        p = next;
      }
    }
    return out;
  }
  std::string masked;
  std::size_t copied = 0;
  key_values(target, [&](std::string_view key, std::size_t begin, std::size_t end) {
    if (key != "password") return;
    masked.append(target.substr(copied, begin - copied)).append("***");
    copied = end;
  });
  if (copied == 0) return out;
  masked.append(target.substr(copied));
  return masked;
}

DatabasePtr open_database(const std::string& target) {
  if (is_server_target(target)) return std::make_shared<PostgresDatabase>(target);
  return std::make_shared<SqliteDatabase>(target);
}

}  // namespace corvalt::quillon
