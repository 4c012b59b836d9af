<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>URL</name>
    <message>
        <source>kapp-help-url</source>
        <translation>https://example.org/hilfe</translation>
    </message>
</context>
</TS>
