#!/usr/bin/env bash
# Puts QEMU's plugin API header (qemu-plugin.h, QEMU's public interface for plugins) in the
# folder given, from the source package of the qemu that Debian installed here: Debian's qemu
# runs plugins but ships no header for them. Kept once fetched; apt's own source lists, in
# the folder, leave the machine's apt set-up untouched.
#   benchmarks/qemu/qemu_plugin_header.sh FOLDER
set -euo pipefail
folder="$(mkdir -p "${1:?usage: qemu_plugin_header.sh FOLDER}" && cd "$1" && pwd)"
[ -f "$folder/qemu-plugin.h" ] && exit 0
apt_dir="$folder/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/source"
# The release this machine runs, from its own apt sources.
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
cat >"$apt_dir/sources.list" <<LIST
deb-src http://deb.debian.org/debian $suite main
deb-src http://deb.debian.org/debian-security $suite-security main
deb-src http://deb.debian.org/debian $suite-updates main
LIST
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists")
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get -qq "${apt_options[@]}" update
# The source of the installed qemu's version (what qemu-user was built from).
version="$(dpkg-query -W -f '${source:Version}' qemu-user)"
(cd "$apt_dir/source" && apt-get -qq "${apt_options[@]}" source --download-only "qemu=$version")
tar -xf "$apt_dir"/source/qemu_*.orig.tar.* -C "$apt_dir/source" --wildcards '*/include/qemu/qemu-plugin.h'
cp "$apt_dir"/source/*/include/qemu/qemu-plugin.h "$folder/qemu-plugin.h"
rm -rf "$apt_dir"
