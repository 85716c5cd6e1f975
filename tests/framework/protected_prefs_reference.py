"""Prints, as two hex words, the AES-256 key and the initialisation vector that the protected
preference path derives for one key name, computed on its own from the build configuration.

usage: protected_prefs_reference.py CONFIG.toml KEY
"""
import hashlib
import sys
import tomllib

config_path, key = sys.argv[1], sys.argv[2]
with open(config_path, "rb") as config_file:
    config = tomllib.load(config_file)
password = hashlib.md5((key + str(config["salt_number"])).encode("utf-8")).hexdigest()
derived = hashlib.pbkdf2_hmac("sha1", password.encode("utf-8"), bytes.fromhex(config["salt"]),
                              1000, 48)
print(derived[:32].hex(), derived[32:].hex())
