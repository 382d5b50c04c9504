"""Debian's Apache with mod_dav and mod_dav_fs as a school's WebDAV server, for the class-folder
tests: started on a free loopback port with its configuration, page, class folder and lock
database under one folder of its own in the system's temporary folder; stop() stops it (start()
starts it again), close() also removes that folder. It serves the page's files at / and the class folder at /class/. Standard
library only."""

import json
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

APACHE = "/usr/sbin/apache2"
MODULES = "/usr/lib/apache2/modules"


def available():
    return os.path.exists(APACHE) and os.path.exists(os.path.join(MODULES, "mod_dav_fs.so"))


def freeport():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Apache:
    def __init__(self, name, site, settings):
        """`name` names the server's folder; `site` holds the page's files; `settings` goes to
        zendrill.json."""
        # Not under the build: the server's user must reach every folder above its own, and a
        # checkout may lie in a folder of its owner's alone.
        root = tempfile.mkdtemp(prefix="zendrill-%s-" % name)
        os.chmod(root, 0o755)
        self.root = root
        self.page = os.path.join(root, "page")
        self.classdir = os.path.join(root, "class")
        lock = os.path.join(root, "lock")
        run = os.path.join(root, "run")
        shutil.copytree(site, self.page)
        with open(os.path.join(self.page, "zendrill.json"), "w") as f:
            json.dump(settings, f)
        for d in (self.classdir, lock, run):
            os.makedirs(d)
        self.port = freeport()
        self.url = "http://127.0.0.1:%d/" % self.port
        user = ""
        if os.geteuid() == 0:
            # mod_dav will not serve as root: the folders the server writes are www-data's.
            www = pwd.getpwnam("www-data")
            for d in (self.classdir, lock, run):
                os.chown(d, www.pw_uid, www.pw_gid)
            self.owner = (www.pw_uid, www.pw_gid)
            user = "User www-data\nGroup www-data\n"
        else:
            self.owner = None
        mods = ["mpm_event", "authz_core", "dav", "dav_fs", "alias", "mime", "dir"]
        conf = "".join("LoadModule %s_module %s/mod_%s.so\n" % (m, MODULES, m) for m in mods)
        conf += """Listen 127.0.0.1:{port}
ServerName localhost
{user}ServerRoot {root}
DefaultRuntimeDir {run}
PidFile {run}/httpd.pid
ErrorLog {root}/error.log
TypesConfig /etc/mime.types
AddType application/wasm .wasm
DAVLockDB {lock}/DAVLock
DAVMinTimeout 0
DocumentRoot {page}
DirectoryIndex index.html
Alias /class {classdir}
<Directory {classdir}>
  Dav On
  Require all granted
</Directory>
<Directory {page}>
  Require all granted
</Directory>
""".format(port=self.port, user=user, root=root, run=run, lock=lock, page=self.page,
           classdir=self.classdir)
        self.conf = os.path.join(root, "httpd.conf")
        with open(self.conf, "w") as f:
            f.write(conf)
        self.pidfile = os.path.join(run, "httpd.pid")
        self.running = False
        self.start()

    def start(self):
        out = subprocess.run([APACHE, "-f", self.conf, "-k", "start"], capture_output=True,
                             text=True)
        if out.returncode != 0:
            raise RuntimeError("apache2 did not start: " + out.stderr.strip())
        deadline = time.monotonic() + 10
        while True:
            try:
                urllib.request.urlopen(self.url + "zendrill.json", timeout=1).read()
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise RuntimeError("apache2 does not answer on " + self.url)
                time.sleep(0.05)
        self.running = True

    def stop(self):
        if not self.running:
            return
        subprocess.run([APACHE, "-f", self.conf, "-k", "stop"], capture_output=True)
        deadline = time.monotonic() + 10
        while os.path.exists(self.pidfile) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.running = False

    def close(self):
        """Stops the server for good and removes its folder."""
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def path(self, name):
        """The file `name` of the class folder on the server's disk."""
        return os.path.join(self.classdir, name)

    def put(self, name, data):
        """Writes a file of the class folder on the server's disk, as another computer that
        mounts the folder would (the server's owner keeps it)."""
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(data)
        if self.owner:
            os.chown(path, *self.owner)
