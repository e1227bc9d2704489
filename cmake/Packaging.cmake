# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the build
# directory, or scripts/package.sh. Name, version and files all come from this project.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vaultrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vaultrix authors")
set(CPACK_PACKAGE_CONTACT "Vaultrix Dev <dev@vaultrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password manager that types passwords into other programs")
# The synopsis above, then this text; CPack indents the lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vaultrix keeps the credentials of other programs and web sites in password
files, in nested groups, behind one owner account with an access password per
file. A global hot key (Super+A or Alt+A) types a chosen item into the window
in front. It generates random passwords, makes dated backups of the password
file and locks into the notification area.

The package holds the desktop program and vaultrix-cli, a command-line tool
for the same password files. Typing into other windows needs an X11 session
or XWayland.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plug-ins through qt6-qpa-plugins, which no binary links directly.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
