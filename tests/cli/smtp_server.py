#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests (aiosmtpd), started and stopped by them.

Usage: smtp_server.py FOLDER [--tls CERT KEY] [--smtps] [--auth USER PASSWORD] [--refuse]

Writes the port it listens on to FOLDER/port, then "ready" on standard output, and keeps
each mail it takes as FOLDER/<n>.eml beside FOLDER/<n>.envelope (sender, then recipients,
one a line). Every logon attempt is a line in FOLDER/auth. --tls offers STARTTLS with the
certificate (or, with --smtps, speaks TLS from the start); --auth takes only that logon and
only over TLS; --refuse refuses every recipient.
"""
import argparse
import os
import signal
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("folder")
parser.add_argument("--tls", nargs=2)
parser.add_argument("--smtps", action="store_true")
parser.add_argument("--auth", nargs=2)
parser.add_argument("--refuse", action="store_true")
args = parser.parse_args()


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.refuse:
            return "550 5.7.1 Relaying denied"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(args.folder, str(self.count))
        with open(base + ".eml", "wb") as out:
            out.write(envelope.original_content)
        with open(base + ".envelope", "w") as out:
            out.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return "250 Message accepted for delivery"


def authenticator(server, session, envelope, mechanism, auth_data):
    login = password = b""
    if isinstance(auth_data, LoginPassword):
        login, password = auth_data.login, auth_data.password
    with open(os.path.join(args.folder, "auth"), "a") as out:
        # A server that speaks TLS from the start has no STARTTLS state to show it.
        tls = session.ssl is not None or args.smtps
        out.write("%s %s tls=%s\n" % (mechanism, login.decode(), tls))
    ok = args.auth is not None and [login, password] == [a.encode() for a in args.auth]
    return AuthResult(success=ok, handled=False)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


context = None
if args.tls:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.tls[0], args.tls[1])
options = dict(hostname="127.0.0.1", port=free_port())
if args.auth:
    # aiosmtpd offers AUTH on a TLS-from-the-start port only when told TLS is not needed.
    options.update(authenticator=authenticator, auth_required=True,
                   auth_require_tls=not args.smtps)
else:
    # A logon nobody asked for is still recorded, so a test sees a password that went out.
    options.update(authenticator=authenticator, auth_require_tls=False)
if context and args.smtps:
    options.update(ssl_context=context)
elif context:
    options.update(tls_context=context, require_starttls=bool(args.auth))
controller = Controller(Handler(), **options)
if args.smtps:
    # The readiness probe wraps its socket with the server's own context; this one is a client's.
    def trigger():
        client = ssl.create_default_context()
        client.check_hostname = False
        client.verify_mode = ssl.CERT_NONE
        with socket.create_connection(("127.0.0.1", controller.port), 1.0) as plain:
            with client.wrap_socket(plain) as secured:
                secured.recv(1024)

    controller._trigger_server = trigger
controller.start()
with open(os.path.join(args.folder, "port"), "w") as out:
    out.write(str(controller.port))
print("ready", flush=True)
signal.sigwait([signal.SIGTERM, signal.SIGINT])
controller.stop()
