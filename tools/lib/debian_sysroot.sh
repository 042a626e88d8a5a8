# Sourced by tools/console-build.sh and tools/handheld-build.sh: a folder of Debian's
# libraries for another architecture, downloaded as packages and unpacked, never installed on
# this machine.
#
# debian_sysroot ARCH SYSROOT DEBS EXCLUDE "HEADER..." "ROOT..."
#   unpacks into SYSROOT the HEADER packages and the ROOT packages with every package they
#   need at run time, but those whose names match the extended regular expression EXCLUDE;
#   the .deb files are kept in DEBS. Kept between runs while the lists are the same.
debian_sysroot() {
  local arch="$1" sysroot="$2" debs="$3" exclude="$4" headers roots
  read -r -a headers <<<"$5"
  read -r -a roots <<<"$6"
  [ "$(cat "$sysroot/.roots" 2>/dev/null)" = "${headers[*]} ${roots[*]}" ] && return 0
  local run_as_root=()
  [ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${run_as_root[@]}" dpkg --add-architecture "$arch"
  fi
  if ! apt-cache show "libc6:$arch" >/dev/null 2>&1; then
    "${run_as_root[@]}" apt-get update -qq
  fi
  # Every package the roots depend on, for that architecture. Left out: the programs among
  # them (the C library's dependencies on dpkg and friends) and what EXCLUDE names.
  local packages
  mapfile -t packages < <(
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
      --no-replaces --no-enhances "${roots[@]/%/:$arch}" |
      grep -E "^[a-z0-9][^ ]*:$arch\$" |
      grep -v -E "^(dpkg|install-info|sysvinit-utils|tar):" |
      grep -v -E "$exclude" | sort -u)
  packages+=("${headers[@]/%/:$arch}")
  rm -rf "$debs" "$sysroot"
  mkdir -p "$debs" "$sysroot"
  # As root, apt would hand the download to its own user, who may not reach this folder.
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  (cd "$debs" && apt-get download -qq "${sandbox[@]}" "${packages[@]}")
  local deb
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  echo "${headers[*]} ${roots[*]}" >"$sysroot/.roots"
  echo "the sysroot in $sysroot: ${#packages[@]} packages, $(du -sh "$sysroot" | cut -f1)"
}
