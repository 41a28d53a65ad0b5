#!/usr/bin/python3
# Starts Orca with everything it says written, a line at a time, to a file:
#   orca_logged.py SPEECH-LOG PREFERENCES-FOLDER
# Each utterance is a line "SPEECH OUTPUT: '...'". The preferences folder holds
# user-settings.conf, which names the silent speech back end (silentspeech.py,
# imported from that folder). Orca's own launcher is not used: it refuses to
# start beside another Orca of the same user (the desktop's own screen reader
# on a developer's machine), and its debug file is block-buffered.
import logging
import sys

log_path, prefs = sys.argv[1], sys.argv[2]
handler = logging.FileHandler(log_path, mode="w", encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)

sys.prefix = "/usr"
from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
manager.activate(prefs, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
