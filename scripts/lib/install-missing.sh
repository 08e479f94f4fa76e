# Sourced by the scripts in scripts/:
#   install_missing PACKAGE...  installs those of the given Debian packages
#                               that are not installed yet;
#   generate_missing_locales LOCALE...
#                               generates those of the given locales (named as
#                               in LANG, e.g. de_DE.UTF-8) that the C library
#                               does not have yet.
# Both work as root or through sudo and do nothing when all is there.
as_root() {
    if [ "$(id -u)" -ne 0 ]; then
        sudo "$@"
    else
        "$@"
    fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

generate_missing_locales() {
    local missing=() locale listed
    local available
    available="$(locale -a)"
    for locale in "$@"; do
        # locale -a lists de_DE.UTF-8 as de_DE.utf8.
        listed="${locale%%.*}.$(tr -d '-' <<<"${locale#*.}" | tr '[:upper:]' '[:lower:]')"
        if ! grep -qx -- "$listed" <<<"$available"; then
            missing+=("$locale")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    echo "Generating locales: ${missing[*]}"
    # Enabled in /etc/locale.gen, so that they stay when the locales package
    # regenerates its list.
    for locale in "${missing[@]}"; do
        if grep -q "^# *${locale} UTF-8\$" /etc/locale.gen; then
            as_root sed -i "s/^# *${locale} UTF-8\$/${locale} UTF-8/" /etc/locale.gen
        elif ! grep -q "^${locale} UTF-8\$" /etc/locale.gen; then
            echo "${locale} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        fi
    done
    as_root locale-gen
}
