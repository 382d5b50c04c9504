# Sourced by the end-to-end tests. `needtools TOOL...` skips the test (exit 77) when a tool is
# missing, or fails it under CI, where a missing tool is a fault of the set-up; `ownxvfb SCRIPT
# ARGS...` runs the script again under an X display of its own, of a known size, whatever the
# caller has.
needtools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed (packages xvfb, xauth, xdotool, imagemagick)"
            [ "${CI:-}" = true ] && exit 1
            exit 77
        fi
    done
}

ownxvfb() {
    if [[ -z ${ZENDRILL_E2E_XVFB:-} ]]; then
        export ZENDRILL_E2E_XVFB=1
        exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$@"
    fi
}
