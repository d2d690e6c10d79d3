#!/bin/sh
# A browser for the first-run test: notes the URL it was given, fetches the sign-in page from the local
# cloud, submits its form with the address and state the URL carried, and hands the callback to the desktop.
# Usage: browser-stand-in.sh PORT FOLDER URL
port="$1"
folder="$2"
url="$3"
echo "$url" > "$folder/browser-opened.txt"
query="${url#*\?}"
email=$(printf '%s' "$query" | tr '&' '\n' | sed -n 's/^email=//p')
state=$(printf '%s' "$query" | tr '&' '\n' | sed -n 's/^state=//p')
secret=$(printf '%s' "$query" | tr '&' '\n' | sed -n 's/^secret=//p')
curl -s "http://127.0.0.1:$port/signin?$query" > "$folder/browser-page.html"
callback=$(curl -s -o /dev/null -w '%{redirect_url}' --data "email=$email&state=$state&secret=$secret" \
    "http://127.0.0.1:$port/signin")
exec xdg-open "$callback"
