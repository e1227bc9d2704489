#!/usr/bin/env bash
# Mounts a FAT image (its names ignore letter case) and runs the case-fold rename test on it:
# by the kernel where it can, else through FUSE (fusefat); skipped (exit 77) where neither is
# allowed. Usage: case-fold-rename-test.sh path/to/test_store_case_fold
set -u
TEST=$1
T=$(mktemp -d)
MNT=$T/fat
MOUNTED=""
cleanup() {
    case "$MOUNTED" in
    kernel) umount "$MNT" ;;
    fuse) fusermount -u "$MNT" 2>/dev/null || umount "$MNT" ;;
    esac
    rm -rf "$T"
}
trap cleanup EXIT
skip() {
    echo "SKIPPED: $*"
    exit 77
}

command -v mkfs.vfat >/dev/null || skip "mkfs.vfat is not installed (dosfstools)"
mkdir -p "$MNT"
dd if=/dev/zero of="$T/fat.img" bs=1M count=8 status=none
mkfs.vfat "$T/fat.img" >/dev/null || skip "mkfs.vfat failed"
if mount -o loop,uid="$(id -u)",gid="$(id -g)",umask=077 "$T/fat.img" "$MNT" 2>/dev/null; then
    MOUNTED=kernel
elif command -v fusefat >/dev/null && fusefat -o rw+ "$T/fat.img" "$MNT" >/dev/null 2>&1; then
    MOUNTED=fuse
else
    skip "this machine allows neither a loop mount of a FAT image nor fusefat"
fi
echo "FAT image mounted ($MOUNTED)"
VRX_CASE_FOLD_DIR=$MNT "$TEST"
