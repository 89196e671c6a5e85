# Sourced by the scripts that run emcc. Debian's emcc keeps its prebuilt system libraries in a
# cache owned by root, and writes into its cache as it links: each user gets a private copy,
# made once. Its optimizer needs Debian's own Node modules when another Node comes first.
export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vesk/emscripten-cache"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Copies Debian's cache once, under a lock, so two builds never copy at the same time.
#   prepare_emcc_cache LOG
prepare_emcc_cache() {
    mkdir -p "$(dirname "$EM_CACHE")"
    (
        flock 8
        if [ ! -f "$EM_CACHE/.copied" ]; then
            rm -rf "$EM_CACHE"
            cp -r /usr/share/emscripten/cache "$EM_CACHE" && touch "$EM_CACHE/.copied"
        fi
    ) 8>"$EM_CACHE.lock" >>"$1" 2>&1
}
