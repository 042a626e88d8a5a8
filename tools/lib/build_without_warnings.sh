# Sourced by tools/console-build.sh and tools/handheld-build.sh, which set jobs and say.
#
# build FOLDER TARGET...: builds, and fails on any warning of the compiler or the linker.
build() {
  local folder="$1"
  shift
  local status=0
  cmake --build "$folder" -j"$jobs" "$@" >"$folder/build.log" 2>&1 || status=$?
  grep -E "warning|error" "$folder/build.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$folder/build.log"
    say "the build in $folder failed"
    return 1
  fi
  if grep -q "warning:" "$folder/build.log"; then
    say "the build in $folder has warnings"
    return 1
  fi
}
