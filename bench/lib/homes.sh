# Home folders for the benchmarks' starts, in the scratch folder `work`;
# source it after bench/lib/common.sh.

# new_home: a fresh home folder; prints its path.
new_home() {
  mktemp -d "$work/home.XXXXXX"
}

# home_with_settings KEY=JSON...: a fresh home whose database holds these settings.
home_with_settings() {
  local home pair sql="CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
  home="$(new_home)"
  mkdir -p "$home/.config/Velmo"
  for pair in "$@"; do
    sql+="INSERT INTO settings VALUES ('${pair%%=*}', '${pair#*=}');"
  done
  sqlite3 "$home/.config/Velmo/velmo.db" "$sql"
  echo "$home"
}
