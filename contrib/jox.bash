# jox for bash: after Escape the shell stays where it was; after X it
# changes to the directory jox was showing.
#
# Load it from ~/.bashrc:
#     . /path/to/jox/contrib/jox.bash
jox() {
    local lastdir dir code
    lastdir=$(mktemp -t jox.XXXXXX) || return
    JOX_LASTDIR=$lastdir command jox "$@"
    code=$?
    if [ -s "$lastdir" ]; then
        # Read it whole: a directory name may end in a newline.
        dir=$(cat -- "$lastdir"; printf x)
        dir=${dir%x}
        [ "$dir" = "$PWD" ] || cd -- "$dir"
    fi
    rm -f -- "$lastdir"
    return "$code"
}
