# The window probe's picture read back from the screen. Sourced; not a
# test itself.

# Prints how many pixels of window $1 differ from the probe's pattern shown
# at zoom $2 (each cell a $2 x $2 square): 16-cell squares in eight
# colours, colour (x / 16 + y / 16) mod 8 for cell (x, y); or "size N"
# when the window has N pixels instead of the field's.
probe_picture_errors() {
    local window=$1 zoom=$2 shot
    shot=$(mktemp --suffix=.png)
    import -window "$window" "$shot"
    convert "$shot" txt:- | awk -F'[,: ]+' -v z="$zoom" '
        BEGIN { split("000000 FF0000 00FF00 0000FF FFFF00 FF00FF 00FFFF FFFFFF", c, " ") }
        /^[0-9]/ {
            got = substr($0, index($0, "#") + 1, 6)
            want = c[(int($1 / z / 16) + int($2 / z / 16)) % 8 + 1]
            if (got != want) bad++
            n++
        }
        END { print (n == 336 * 402 * z * z ? bad + 0 : "size " n) }'
    rm -f "$shot"
}
