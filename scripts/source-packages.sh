# Shared by the scripts that build libraries from Debian's source packages for another target
# (build-windows-libraries, build-web-libraries); sourced, not run.
#
#   use_sources PACKAGE...  sets source_versions to those packages' entries of
#                         debian_source_versions, the versions the Linux build uses
#   add_source_index      makes apt know those source packages (a deb-src twin of the
#                         machine's own Debian apt sources), unless it knows them already
#   fetch_sources FOLDER  unpacks every one of them into FOLDER
#   source_folder FOLDER PACKAGE   prints the folder PACKAGE was unpacked into
#   run LOG COMMAND...    runs a build step with its output in LOG, shown only when it fails
#   library_cache NAME FILE...     prints ${XDG_CACHE_HOME:-~/.cache}/quartzmoth/NAME-<key>,
#                         the key a hash of source_versions, this file and FILE...

debian_source_versions=(  # Debian source package=version
  libsdl2=2.26.5+dfsg-1
  libopenmpt=0.6.9-1
  libpng1.6=1.6.39-2+deb12u5
  zlib=1:1.2.13.dfsg-1
)
source_versions=()

use_sources() {  # PACKAGE...
  local package entry
  source_versions=()
  for package in "$@"; do
    for entry in "${debian_source_versions[@]}"; do
      if [ "${entry%%=*}" = "$package" ]; then source_versions+=("$entry"); fi
    done
  done
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# True when apt knows the source packages at the versions of source_versions.
sources_known() {
  local entry
  for entry in "${source_versions[@]}"; do
    # grep reads to the end: with -q it could stop early and fail apt-cache's pipe.
    apt-cache showsrc "${entry%%=*}" 2>/dev/null | grep -x "Version: ${entry#*=}" >/dev/null ||
      return 1
  done
}

# Makes the source packages reachable: a deb-src twin of each of the machine's own Debian apt
# sources (the entries whose suites are this release's), written beside them.
add_source_index() {
  sources_known && return
  local codename
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "adding deb-src entries for Debian $codename" >&2
  local stanzas lines
  # deb822 files: every stanza of type deb whose suites name this release, as deb-src.
  stanzas="$(awk -v release="$codename" '
      BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/ &&
      $0 ~ "(^|\n)Suites:[^\n]* " release "(-[a-z]+)?( |\n|$)" {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
  # One-line files: every "deb" line of this release, as deb-src.
  lines="$( { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk -v release="$codename" '$1 == "deb" && $0 ~ " " release "(-[a-z]+)? " {
      $1 = "deb-src"; print }')"
  if [ -n "$stanzas" ]; then
    printf '%s\n' "$stanzas" | $sudo tee /etc/apt/sources.list.d/quartzmoth-deb-src.sources >/dev/null
  fi
  if [ -n "$lines" ]; then
    printf '%s\n' "$lines" | $sudo tee /etc/apt/sources.list.d/quartzmoth-deb-src.list >/dev/null
  fi
  $sudo apt-get update -q >&2
  if ! sources_known; then
    echo "$(basename "$0"): apt finds no source packages ${source_versions[*]}" >&2
    exit 1
  fi
}

run() {
  local log="$1"; shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$(basename "$0"): failed: $*" >&2
    exit 1
  fi
}

fetch_sources() {  # FOLDER
  add_source_index
  (cd "$1" && run "$1/apt-get-source.log" apt-get source -q "${source_versions[@]}")
}

source_folder() {  # FOLDER PACKAGE
  find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1
}

library_cache() {  # NAME FILE...
  local name="$1"; shift
  local key
  key="$( (printf '%s\n' "${source_versions[@]}"; cat "${BASH_SOURCE[0]}" "$@") |
    sha256sum | cut -c1-16)"
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/quartzmoth/$name-$key"
}
