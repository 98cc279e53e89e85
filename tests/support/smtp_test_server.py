#!/usr/bin/env python3
"""Loopback SMTP server for tests (python3-aiosmtpd).

Makes a self-signed certificate for 127.0.0.1 in --folder and serves four
listeners on ports the system chooses, printed on one line in this order:
  starttls  plain port, STARTTLS offered and required before AUTH and MAIL
  implicit  TLS from the first byte (SMTPS)
  old       TLS from the first byte, at most TLS 1.1
  plain     no TLS at all; AUTH refused
Every connection, login attempt (user and result, never the password) and
message is appended to --folder/events.log as one JSON object per line.
"""
import argparse
import asyncio
import json
import logging
import os
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

LOCK = threading.Lock()


def record(log_path, **event):
    with LOCK, open(log_path, "a", encoding="utf-8") as f:
        f.write(json.dumps(event, ensure_ascii=False) + "\n")
        f.flush()


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Handler:
    def __init__(self, log_path, listener):
        self.log_path = log_path
        self.listener = listener

    async def handle_DATA(self, server, session, envelope):
        record(self.log_path, event="message", listener=self.listener, sender=envelope.mail_from,
               recipients=envelope.rcpt_tos, data=envelope.content.decode("utf-8", "replace"))
        return "250 OK"


class Authenticator:
    def __init__(self, log_path, listener, user, password):
        self.log_path = log_path
        self.listener = listener
        self.user = user
        self.password = password

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == self.user and auth_data.password.decode() == self.password)
        record(self.log_path, event="auth", listener=self.listener, user=auth_data.login.decode(), ok=ok)
        return AuthResult(success=ok, handled=False)


def counting_smtp(log_path, listener):
    class CountingSMTP(SMTP):
        def connection_made(self, transport):
            if self._original_transport is None:
                record(log_path, event="connect", listener=listener)
            super().connection_made(transport)
    return CountingSMTP


async def start(listener, log_path, user, password, server_context=None, starttls_context=None, plain=False):
    auth = Authenticator(log_path, listener, user, password)
    kwargs = dict(authenticator=auth, auth_required=not plain, auth_require_tls=server_context is None,
                  hostname="korvana-test")
    if starttls_context is not None:
        kwargs.update(tls_context=starttls_context, require_starttls=True)
    smtp_class = counting_smtp(log_path, listener)
    handler = Handler(log_path, listener)
    loop = asyncio.get_running_loop()
    return await loop.create_server(lambda: smtp_class(handler, loop=loop, **kwargs), "127.0.0.1", 0,
                                    ssl=server_context)


def main():
    logging.disable(logging.WARNING)
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()
    cert, key = make_certificate(args.folder)
    log_path = os.path.join(args.folder, "events.log")
    open(log_path, "w").close()

    def context(maximum=None):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        if maximum is not None:
            ctx.minimum_version = ssl.TLSVersion.MINIMUM_SUPPORTED
            ctx.maximum_version = maximum
            ctx.set_ciphers("ALL:@SECLEVEL=0")
        return ctx

    async def serve():
        servers = [
            await start("starttls", log_path, args.user, args.password, starttls_context=context()),
            await start("implicit", log_path, args.user, args.password, server_context=context()),
            await start("old", log_path, args.user, args.password, server_context=context(ssl.TLSVersion.TLSv1_1)),
            await start("plain", log_path, args.user, args.password, plain=True),
        ]
        print(" ".join(str(s.sockets[0].getsockname()[1]) for s in servers), flush=True)
        # Runs until the test closes stdin (or kills the process).
        await asyncio.get_running_loop().run_in_executor(None, sys.stdin.read)

    asyncio.run(serve())


if __name__ == "__main__":
    main()
