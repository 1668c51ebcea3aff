# Pictures: PNG sources in art/ become constant data at build time.
set(VORLIX_ASSET_SOURCES "")
