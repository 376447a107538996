# The interface's languages, the one list of them: English, the source
# language, first, then one translations/zelto_<language>.ts each. The
# program's build (the translations it embeds, the values the study file's
# "language" accepts) reads it; scripts/check-translations checks the .ts
# files and docs/study.schema.json against it. Another language: add it here
# and run scripts/check-translations --update <language>.
set(ZELTO_INTERFACE_LANGUAGES en nl de)
