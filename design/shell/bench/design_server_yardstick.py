#!/usr/bin/python3
"""The yardstick of kvdesign's automation calls: a Python service that answers the same
calls as kvdesign's KVDesign.design3 (CreateObject, then Invoke of OpenNewDesign,
SheetWindows, AddNewDeviceByRowID and property lets, and Release) and does nothing
else, so that its processor time per device is what the bus itself costs a server.

    design_server_yardstick.py BUILD_DIR [BENCHMARK ARGS...]

runs the design server benchmark (BUILD_DIR/bench/bench_design_server) against this
service instead of kvdesign: the benchmark's kvdesign_cpu_ms_per_device counter then
reads this service's time. It installs python3-dbus and python3-gi when they are missing.
"""
import os
import subprocess
import sys
import tempfile

BUS_NAME = "KVDesign.design3"
FACTORY = "org.kavolent.Automation.Factory"
OBJECT = "org.kavolent.Automation.Object"


def ensure_modules():
    try:
        import dbus  # noqa: F401
        import gi  # noqa: F401
    except ImportError:
        subprocess.run(["apt-get", "install", "-y", "-q", "python3-dbus", "python3-gi"], check=True)


def serve():
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    unique = bus.get_unique_name()
    empty = dbus.Struct((dbus.Int32(0), dbus.Double(0)), signature="id", variant_level=1)

    class Service(dbus.service.FallbackObject):
        """The factory at "/" and every object below it: each answer is a new object."""

        def __init__(self):
            super().__init__(bus, "/")
            self.next_id = 1

        def new_object(self):
            path = dbus.ObjectPath("/objects/%d" % self.next_id)
            self.next_id += 1
            return path

        @dbus.service.method(FACTORY, in_signature="s", out_signature="o")
        def CreateObject(self, prog_id):
            return self.new_object()

        @dbus.service.method(OBJECT, in_signature="siav", out_signature="v")
        def Invoke(self, member, kind, args):
            if kind == 4:  # a let
                return empty
            return dbus.Struct((unique, self.new_object()), signature="so", variant_level=1)

        @dbus.service.method(OBJECT, in_signature="", out_signature="")
        def Release(self):
            pass

    service = Service()
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    loop.run()
    del service, name


def main():
    if sys.argv[1:2] == ["--serve"]:
        serve()
        return
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ensure_modules()
    build = os.path.abspath(sys.argv[1])
    bench = os.path.join(build, "bench", "bench_design_server")
    this = os.path.abspath(__file__)
    # The benchmark starts its private bus and then this service on it, which owns the
    # name before the first call, so the bus never starts kvdesign.
    with tempfile.TemporaryDirectory(prefix="draftwell-yardstick.") as windir:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", KV_WINDIR=windir, KV_RUNDIR=windir + "/run", KV_BUILD_DIR=build,
                   KV_SOURCE_DIR=os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(this)))))
        code = subprocess.call([bench, "--against", sys.executable, this, "--serve"] + sys.argv[2:], env=env)
    sys.exit(code)


if __name__ == "__main__":
    main()
