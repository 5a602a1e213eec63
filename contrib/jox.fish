# jox for fish: after Escape the shell stays where it was; after X it
# changes to the directory jox was showing.
#
# Install it as a function file:
#     cp /path/to/jox/contrib/jox.fish ~/.config/fish/functions/jox.fish
function jox --description 'jox, staying in the directory it ends in'
    set -l lastdir (mktemp -t jox.XXXXXX); or return
    begin
        set -lx JOX_LASTDIR $lastdir
        command jox $argv
    end
    set -l code $status
    if test -s $lastdir
        # Read it whole: a directory name may end in a newline.
        read -z -l dir <$lastdir
        test "$dir" = "$PWD"; or cd -- $dir
    end
    rm -f -- $lastdir
    return $code
end
